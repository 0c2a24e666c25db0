#pragma once
// Large answers wait here for the page to fetch them from the app's own
// scheme, whose response body WebKit streams to the page: as an argument of a
// script call, a record of many megabytes is copied and converted on its way.
// Each waits under a fresh random ticket that only the page's own call
// learns, and is handed out once. Used on the main thread only.
#include "host/envelope.hpp"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

class AnswerTickets {
 public:
  using Clock = std::chrono::steady_clock;
  // Where under the app's origin an answer is fetched: this, then the ticket.
  static constexpr std::string_view kPath = "/__answer/";
  // An answer not fetched by then (its page went away) is dropped.
  static constexpr std::chrono::seconds kKeep{120};

  // The path the page fetches the answer from.
  std::string put(Envelope answer, Clock::time_point now = Clock::now());
  // Answers that the page fetches in turn (a list's pages), each under a
  // ticket of its own: their paths, in order.
  std::vector<std::string> put_each(std::vector<std::string> answers, Clock::time_point now = Clock::now());
  // The answer waiting under a requested path, taken out; nothing for any
  // other path, or once it was taken.
  std::optional<Envelope> take(std::string_view path);
  std::size_t waiting() const { return waiting_.size(); }

 private:
  void drop_old(Clock::time_point now);
  std::string hold(Envelope answer, Clock::time_point now);

  struct Waiting {
    Envelope answer;
    Clock::time_point since;
  };
  std::map<std::string, Waiting, std::less<>> waiting_;
};

}  // namespace morv
