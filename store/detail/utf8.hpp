#pragma once
// UTF-8 checks for texts that may come from outside the studio (another program
// writing the database file), so that nothing downstream meets invalid text.
#include "text/utf8.hpp"

#include <string>
#include <string_view>

namespace morv::utf8 {

// The text with every byte outside a well-formed character replaced by U+FFFD.
std::string repaired(std::string_view text);

// Empty, or made only of characters with the Unicode White_Space property.
bool blank(std::string_view text);

}  // namespace morv::utf8
