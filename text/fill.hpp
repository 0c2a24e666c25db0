#pragma once
// The one filler of the native texts: whole sentences with `{name}` slots, as
// the web's fillPlaceholders fills its own.
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace morv::text {

// One value for the `{name}` slots; whole numbers are written in decimal.
struct Slot {
  std::string_view name;
  std::string value;

  Slot(std::string_view slot, std::string_view text) : name(slot), value(text) {}
  template <std::integral N>
    requires(!std::same_as<N, bool> && !std::same_as<N, char>)
  Slot(std::string_view slot, N number) : name(slot), value(std::to_string(number)) {}
};

// Fills every `{name}` (ASCII letters, digits, `_`) that `slots` names; any
// other stays as written. One pass, so a value holding braces is never filled
// again. Where a name is given twice, the first wins.
std::string fill(std::string_view sentence, std::initializer_list<Slot> slots);

}  // namespace morv::text
