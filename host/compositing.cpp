#include "host/compositing.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace morv {

namespace {

// Lower case. Mesa's software drivers (llvmpipe, softpipe, the old swrast that
// calls itself "Software Rasterizer"), Google's SwiftShader, Windows' WARP
// under WSL and VMware's SVGA3D, which draws with llvmpipe on the host's
// processor. virgl passes the host's own GPU through and is not listed.
constexpr std::array<std::string_view, 7> kSoftware = {
    "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "basic render driver", "svga3d",
};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool is_software_renderer(std::string_view renderer) {
  const std::string name = lower(renderer);
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view known) { return name.find(known) != std::string::npos; });
}

Compositing choose_compositing(std::optional<std::string_view> setting,
                               const std::function<std::optional<std::string>()>& renderer) {
  if (setting == "on") return Compositing::webkit_default;
  if (setting == "off") return Compositing::off;
  const auto name = renderer();
  if (!name || name->empty()) return Compositing::off;
  return is_software_renderer(*name) ? Compositing::painted_on_processor : Compositing::webkit_default;
}

}  // namespace morv
