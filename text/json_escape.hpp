#pragma once
// The escapes of a JSON string (RFC 8259), shared by every reader of JSON text.
#include <cstddef>
#include <string>
#include <string_view>

namespace morv::json_escape {

// Reads the escape whose backslash stands just before `s[i]`, appends what it
// stands for as UTF-8 and moves `i` past it. False on a bad escape, a lone
// surrogate or a cut-short one (`i` is then unspecified).
bool read(std::string_view s, std::size_t& i, std::string& out);

}  // namespace morv::json_escape
