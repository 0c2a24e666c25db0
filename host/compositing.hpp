#pragma once
// Whether the web view composites its page with GL. Where GL is drawn on the
// processor (Mesa's llvmpipe, a virtual machine's stand-in), compositing costs
// more than it saves: a drag repaints more slowly and the web process holds
// more memory (bench/host/README.md). So there it is turned off; on a real GPU
// WebKit keeps its own default.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morv {

enum class Compositing { webkit_default, off };

// The environment setting by which the author overrides the choice:
// "on" keeps WebKit's default, "off" turns compositing off, "auto" (or unset,
// or any other value) decides by the renderer.
inline constexpr const char* kCompositingSetting = "MORVELTA_COMPOSITING";

// True for the GL renderers known to draw on the processor. A renderer not
// known here counts as a GPU, so a real one is never slowed down.
bool is_software_renderer(std::string_view renderer);

// `setting`: the environment's value, or none. `renderer`: asked only when the
// setting leaves the choice open; it gives what a GL context reports as its
// renderer, or none when no GL context could be made (no GPU either).
Compositing choose_compositing(std::optional<std::string_view> setting,
                               const std::function<std::optional<std::string>()>& renderer);

}  // namespace morv
