// Large answers waiting for the page's one fetch.
#include "host/answer_tickets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace morv {
namespace {

// Joins an answer's parts into one text, or gives "(none)" when nothing was handed out, so a
// missing answer compares as plain text.
std::string text_of(std::optional<Envelope> answer) {
  return answer ? std::move(*answer).joined() : "(none)";
}

TEST(AnswerTickets, AnAnswerIsHandedOutOnceUnderItsOwnPath) {
  AnswerTickets tickets;
  const auto first = tickets.put(Envelope(R"({"ok":true,"value":)", "[1]", "}"));
  const auto second = tickets.put(Envelope(std::string(R"({"ok":false,"error":"x"})")));
  ASSERT_TRUE(first.starts_with(AnswerTickets::kPath));
  const auto ticket = first.substr(AnswerTickets::kPath.size());
  // A ticket is the part of the path after kPath: 64 lowercase hexadecimal digits, different for
  // each put.
  EXPECT_EQ(ticket.size(), 64u);
  EXPECT_TRUE(std::all_of(ticket.begin(), ticket.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
  EXPECT_NE(first, second);

  EXPECT_EQ(text_of(tickets.take(second)), R"({"ok":false,"error":"x"})");
  EXPECT_EQ(text_of(tickets.take(first)), R"({"ok":true,"value":[1]})");
  // A second take of the same path finds nothing, because each answer is handed out only once.
  EXPECT_EQ(text_of(tickets.take(first)), "(none)");
  EXPECT_EQ(tickets.waiting(), 0u);
}

TEST(AnswerTickets, NoOtherPathGetsTheAnswer) {
  AnswerTickets tickets;
  const auto path = tickets.put(Envelope(std::string("{}")));
  const auto ticket = path.substr(AnswerTickets::kPath.size());
  std::string upper = path;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return std::toupper(c); });
  // These are near misses of the real path: empty, the bare prefix, one character more or less,
  // the ticket under another prefix, and the path in upper case. None of them may take the answer,
  // and the real path still can afterwards.
  const std::vector<std::string> others{
      "",
      std::string(AnswerTickets::kPath),
      path + "0",
      path.substr(0, path.size() - 1),
      "/" + ticket,
      "/__answer" + ticket,
      upper,
      "/index.html",
  };
  for (const auto& other : others) EXPECT_EQ(text_of(tickets.take(other)), "(none)") << other;
  EXPECT_EQ(text_of(tickets.take(path)), "{}");
}

TEST(AnswerTickets, AnAnswerNeverFetchedIsDroppedOnceItIsOld) {
  AnswerTickets tickets;
  const auto start = AnswerTickets::Clock::now();
  const auto old = tickets.put(Envelope(std::string("old")), start);
  const auto kept = tickets.put(Envelope(std::string("kept")), start + AnswerTickets::kKeep / 2);
  // Putting an answer at a later time drops every answer older than kKeep at that moment. "old" is
  // then past kKeep and goes, while "kept" is only a little over half of kKeep old and stays.
  tickets.put(Envelope(std::string("new")), start + AnswerTickets::kKeep + std::chrono::seconds(1));
  EXPECT_EQ(tickets.waiting(), 2u);
  EXPECT_EQ(text_of(tickets.take(old)), "(none)");
  EXPECT_EQ(text_of(tickets.take(kept)), "kept");
}

// A list's pages: each under its own ticket, handed out once, in any order;
// old answers go at the same time, and the pages age like any answer.
TEST(AnswerTickets, PagesAreEachHandedOutOnceUnderTicketsOfTheirOwn) {
  AnswerTickets tickets;
  const auto start = AnswerTickets::Clock::now();
  const auto old = tickets.put(Envelope(std::string("old")), start);
  const auto paths = tickets.put_each({"[1]", "[2]", "[3]"}, start + AnswerTickets::kKeep + std::chrono::seconds(1));
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 3u);
  EXPECT_EQ(text_of(tickets.take(old)), "(none)");
  EXPECT_EQ(text_of(tickets.take(paths[2])), "[3]");
  EXPECT_EQ(text_of(tickets.take(paths[0])), "[1]");
  EXPECT_EQ(text_of(tickets.take(paths[0])), "(none)");
  // This put comes 2 × kKeep after the pages were put, so paths[1], the page never taken, has aged
  // out.
  tickets.put(Envelope(std::string("later")), start + 3 * AnswerTickets::kKeep);
  EXPECT_EQ(text_of(tickets.take(paths[1])), "(none)");
  // An empty list puts nothing and gives no paths.
  EXPECT_EQ(tickets.put_each({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace morv
