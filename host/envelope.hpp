#pragma once
// The one shape every bridge reply takes: {"ok":true,"value":…} or
// {"ok":false,"error":…}, as a text that is produced without throwing.
#include "host/answer.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace morv {

// Compact JSON; bytes that are not valid UTF-8 become U+FFFD.
std::string safe_dump(const Json& value);

// JSON text in the answer goes into the envelope verbatim.
std::string envelope(const Result<Answer, Failure>& answer);

// An envelope kept in three pieces: a loaded record's text runs to hundreds of
// megabytes, and wrapping it in one string would copy it on the main thread.
// The page reads `head`, `body` and `tail` in turn as one text. An answer in
// pages (JsonPages) keeps them in `pages` instead, its body empty: the page
// fetches each on its own.
struct Envelope {
  explicit Envelope(std::string whole) : body(std::move(whole)) {}
  Envelope(std::string_view before, std::string value, std::string_view after)
      : head(before), body(std::move(value)), tail(after) {}
  Envelope(std::string_view before, JsonPages value_pages, std::string_view after)
      : head(before), tail(after), pages(std::move(value_pages.pages)), elements(value_pages.elements) {}

  std::string_view head;  // static texts only
  std::string body;
  std::string_view tail;
  std::vector<std::string> pages;
  std::size_t elements = 0;  // what the pages hold together

  std::size_t size() const;
  std::string joined() &&;
};

// As `envelope`, with the answer's JSON text moved in, never copied.
Envelope envelope_of(Result<Answer, Failure>&& answer);

}  // namespace morv
