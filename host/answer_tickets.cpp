/*
 * Keeps answers in a map under random 64-hex-digit tickets and hands each out once. put and
 * put_each first drop entries older than kKeep relative to the given time, then store each answer
 * and return kPath followed by its ticket, while take checks the prefix, looks up the rest and
 * erases the entry. Old entries are swept only on a put, never on a take.
 */
#include "host/answer_tickets.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace morv {

namespace {

std::string new_ticket() {
  // libsodium is initialised once, on first use; if that fails, every later ticket throws too.
  static const bool ready = [] { return sodium_init() >= 0; }();
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // Two hex digits a byte plus the terminator sodium_bin2hex writes, which the returned string
  // leaves out.
  std::array<char, 2 * bytes.size() + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data(), 2 * bytes.size());
}

}  // namespace

void AnswerTickets::drop_old(Clock::time_point now) {
  std::erase_if(waiting_, [now](const auto& entry) { return now - entry.second.since > kKeep; });
}

std::string AnswerTickets::hold(Envelope answer, Clock::time_point now) {
  std::string ticket = new_ticket();
  waiting_.insert_or_assign(ticket, Waiting{std::move(answer), now});
  return std::string(kPath) + ticket;
}

std::string AnswerTickets::put(Envelope answer, Clock::time_point now) {
  drop_old(now);
  return hold(std::move(answer), now);
}

// One look for old answers for the lot: a record's pages run to thousands.
std::vector<std::string> AnswerTickets::put_each(std::vector<std::string> answers, Clock::time_point now) {
  drop_old(now);
  std::vector<std::string> paths;
  paths.reserve(answers.size());
  for (auto& answer : answers) paths.push_back(hold(Envelope(std::move(answer)), now));
  return paths;
}

std::optional<Envelope> AnswerTickets::take(std::string_view path) {
  if (!path.starts_with(kPath)) return std::nullopt;
  auto found = waiting_.find(path.substr(kPath.size()));
  if (found == waiting_.end()) return std::nullopt;
  Envelope answer = std::move(found->second.answer);
  waiting_.erase(found);
  return answer;
}

}  // namespace morv
