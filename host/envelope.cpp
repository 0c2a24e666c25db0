/*
 * Writes a command's answer in the bridge's reply shape. envelope builds one string: a failure or
 * a Json value is dumped with safe_dump, while JsonText and JsonPages are spliced verbatim between
 * a fixed head and tail. envelope_of moves text or pages into a three-piece Envelope so the large
 * body is not copied, and sends every other answer through envelope. A failure while writing ends
 * in a fixed error envelope.
 */
#include "host/envelope.hpp"

#include "host/answer_pages.hpp"

#include <string_view>

namespace morv {

std::string safe_dump(const Json& value) {
  // An indent of -1 writes no whitespace, and ensure_ascii set to false keeps non-ASCII characters
  // as UTF-8 bytes.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

constexpr std::string_view kOkHead = R"({"ok":true,"value":)";
constexpr std::string_view kTail = "}";
constexpr std::string_view kUnwritten = R"({"ok":false,"error":"reply could not be written"})";

}  // namespace

std::string envelope(const Result<Answer, Failure>& answer) {
  try {
    if (!answer.ok()) return safe_dump(Json{{"ok", false}, {"error", answer.error().value}});
    if (const auto* text = std::get_if<JsonText>(&answer.value())) {
      // One allocation: a loaded record's text can run to megabytes.
      std::string reply;
      // For the text [1], this reserves 19 + 3 + 1 = 23 bytes, giving {"ok":true,"value":[1]}.
      reply.reserve(kOkHead.size() + text->text.size() + kTail.size());
      reply += kOkHead;
      reply += text->text;
      reply += kTail;
      return reply;
    }
    if (const auto* paged = std::get_if<JsonPages>(&answer.value())) {
      return std::string(kOkHead) + joined_pages(paged->pages) + std::string(kTail);
    }
    return safe_dump(Json{{"ok", true}, {"value", std::get<Json>(answer.value())}});
  } catch (...) {
    // Only allocation can fail here; still answer, so the page's call settles.
    return std::string(kUnwritten);
  }
}

std::size_t Envelope::size() const {
  std::size_t total = head.size() + body.size() + tail.size();
  for (const auto& page : pages) total += page.size();
  return total;
}

std::string Envelope::joined() && {
  if (!pages.empty()) body = joined_pages(pages);
  // When the whole envelope is already in body, with no head or tail, the body is moved out
  // without copying.
  if (head.empty() && tail.empty()) return std::move(body);
  std::string whole;
  whole.reserve(size());
  whole += head;
  whole += body;
  whole += tail;
  return whole;
}

Envelope envelope_of(Result<Answer, Failure>&& answer) {
  if (answer.ok()) {
    // Only successful text and paged answers take the moved path; failures and Json values are
    // written whole through envelope.
    if (auto* text = std::get_if<JsonText>(&answer.value())) return Envelope(kOkHead, std::move(text->text), kTail);
    if (auto* paged = std::get_if<JsonPages>(&answer.value())) {
      return Envelope(kOkHead, std::move(*paged), kTail);
    }
  }
  try {
    return Envelope(envelope(answer));
  } catch (...) {
    return Envelope(std::string(kUnwritten));
  }
}

}  // namespace morv
