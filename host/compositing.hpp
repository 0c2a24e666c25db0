#pragma once
// How the web view draws its page. Where GL is drawn on the processor (Mesa's
// llvmpipe, a virtual machine's stand-in), WebKit still composites, since
// without compositing every key waits for the whole window to be drawn anew,
// but it paints its layers on the processor directly rather than through that
// GL, the dearer way there (bench/host/README.md). Without any GL it cannot
// composite at all. On a real GPU WebKit keeps its own default.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morv {

enum class Compositing { webkit_default, painted_on_processor, off };

// WebKit's own switch, read by its web process, for painting on the processor.
inline constexpr const char* kProcessorPaintingSwitch = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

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
