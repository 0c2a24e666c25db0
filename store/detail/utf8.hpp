#pragma once
// The store's blank test; the UTF-8 rule itself (checks and repair) is text/'s.
#include "text/utf8.hpp"

#include <string>
#include <string_view>

namespace morv::utf8 {

// Empty, or made only of characters with the Unicode White_Space property.
bool blank(std::string_view text);

}  // namespace morv::utf8
