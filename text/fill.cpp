/*
 * Fills `{name}` slots in one left-to-right pass: each `{` either opens a slot that `slots` names,
 * which is replaced by its value, or is copied with the text before it and the scan goes on just
 * after it.
 */
#include "text/fill.hpp"

namespace morv::text {
namespace {

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

const Slot* find(std::initializer_list<Slot> slots, std::string_view name) {
  for (const Slot& slot : slots) {
    if (slot.name == name) return &slot;
  }
  return nullptr;
}

}  // namespace

std::string fill(std::string_view sentence, std::initializer_list<Slot> slots) {
  std::string out;
  out.reserve(sentence.size());
  std::size_t from = 0;
  while (from < sentence.size()) {
    const std::size_t open = sentence.find('{', from);
    if (open == std::string_view::npos) break;
    std::size_t end = open + 1;
    while (end < sentence.size() && name_char(sentence[end])) ++end;
    const Slot* slot = nullptr;
    // A slot needs at least one name character and a `}` right after them, so "{}" and "{pa th}"
    // are kept as written.
    if (end > open + 1 && end < sentence.size() && sentence[end] == '}') {
      slot = find(slots, sentence.substr(open + 1, end - open - 1));
    }
    if (slot == nullptr) {
      // Not a slot, or one nobody filled: keep the brace and read on after it.
      out.append(sentence, from, open + 1 - from);
      // Resuming just past the brace is what lets "{{n}}" fill its inner slot and give "{3}".
      from = open + 1;
      continue;
    }
    out.append(sentence, from, open - from);
    out += slot->value;
    // Reading on after the `}` means an inserted value is never scanned again.
    from = end + 1;
  }
  // Copies whatever follows the last slot or unmatched brace.
  out.append(sentence, from);
  return out;
}

}  // namespace morv::text
