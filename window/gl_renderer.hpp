#pragma once
// What GL the display's own GL context renders with.
#include <optional>
#include <string>

namespace morv::window {

// GL_RENDERER of a GL context made on the default display, or none when no
// context can be made there.
std::optional<std::string> gl_renderer();

}  // namespace morv::window
