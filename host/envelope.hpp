#pragma once
// The one shape every bridge reply takes: {"ok":true,"value":…} or
// {"ok":false,"error":…}, as a text that is produced without throwing.
#include "host/answer.hpp"

#include <string>

namespace morv {

// Compact JSON; bytes that are not valid UTF-8 become U+FFFD.
std::string safe_dump(const Json& value);

// JSON text in the answer goes into the envelope verbatim.
std::string envelope(const Result<Answer, Failure>& answer);

}  // namespace morv
