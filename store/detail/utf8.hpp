#pragma once
// UTF-8 checks for texts that may come from outside the studio (another program
// writing the database file), so that nothing downstream meets invalid text.
#include <string>
#include <string_view>

namespace morv::utf8 {

bool valid(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD.
std::string repaired(std::string_view text);

// Empty, or made only of characters with the Unicode White_Space property.
bool blank(std::string_view text);

}  // namespace morv::utf8
