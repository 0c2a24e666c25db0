#pragma once
// How deep a JSON text nests, read without recursion, so that the page's
// messages and the record's rows are held to one limit before any parser that
// recurses sees them.
#include <cstddef>
#include <string_view>

namespace morv {

// The deepest nesting accepted from the page or read from the record.
inline constexpr std::size_t kMaxJsonNesting = 256;

// How deep arrays and objects nest in `text`; counting stops once past
// `limit`. Brackets inside strings do not count.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit);

}  // namespace morv
