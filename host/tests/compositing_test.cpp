// Whether the web view composites: by the author's setting, else by what the
// GL context reports as its renderer.
#include "host/compositing.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace morv {
namespace {

// setting and renderer are the two inputs, and expected is the choice that must follow from them.
struct Case {
  std::optional<std::string> setting;
  std::optional<std::string> renderer;  // none: no GL context could be made
  Compositing expected;
};

// Prints a case in failure messages, showing "(unset)" and "(no context)" for the empty inputs.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << "setting " << c.setting.value_or("(unset)") << ", renderer " << c.renderer.value_or("(no context)");
}

class CompositingChoice : public ::testing::TestWithParam<Case> {};

// The string_view points into the Case held by GetParam, which outlives the call. The renderer is
// given as a lambda so it is only asked for when needed.
TEST_P(CompositingChoice, FollowsSettingThenRenderer) {
  const Case& c = GetParam();
  std::optional<std::string_view> setting;
  if (c.setting) setting = *c.setting;
  EXPECT_EQ(choose_compositing(setting, [&] { return c.renderer; }), c.expected) << c;
}

constexpr auto kOff = Compositing::off;
constexpr auto kKeep = Compositing::webkit_default;
constexpr auto kCpu = Compositing::painted_on_processor;

// Known software renderer names give painting on the processor, including when such a name appears
// inside another layer's renderer string. The setting "auto" acts as if nothing were set.
INSTANTIATE_TEST_SUITE_P(
    SoftwarePaintsOnTheProcessor, CompositingChoice,
    ::testing::Values(Case{std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", kCpu},
                      Case{std::nullopt, "softpipe", kCpu},
                      Case{std::nullopt, "Software Rasterizer", kCpu},
                      Case{std::nullopt, "Mesa DRI swrast", kCpu},
                      Case{std::nullopt, "SVGA3D; build: RELEASE;  LLVM;", kCpu},
                      Case{std::nullopt, "zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", kCpu},
                      Case{std::nullopt, "D3D12 (Microsoft Basic Render Driver)", kCpu},
                      Case{std::nullopt, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))", kCpu},
                      Case{"auto", "llvmpipe (LLVM 15.0.6, 256 bits)", kCpu}));

// Hardware renderers keep the default. Seeing "LLVM" in the string is not enough to pick processor
// painting.
INSTANTIATE_TEST_SUITE_P(
    GpuKeepsWebKitsDefault, CompositingChoice,
    ::testing::Values(Case{std::nullopt, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", kKeep},
                      // LLVM compiles the shaders of AMD's driver: not llvmpipe.
                      Case{std::nullopt, "AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0)", kKeep},
                      Case{std::nullopt, "NVIDIA GeForce RTX 3070/PCIe/SSE2", kKeep},
                      Case{std::nullopt, "virgl (NVIDIA GeForce GTX 1080/PCIe/SSE2)", kKeep},
                      Case{std::nullopt, "D3D12 (NVIDIA GeForce RTX 3060)", kKeep},
                      Case{std::nullopt, "Mali-G52 (Panfrost)", kKeep},
                      Case{"auto", "Mesa Intel(R) Xe Graphics (TGL GT2)", kKeep}));

// "on" keeps the default even with a software renderer or no context, and "off" always turns
// compositing off. The comparison is case-sensitive, so "ON" is treated like any other unknown
// value.
INSTANTIATE_TEST_SUITE_P(
    SettingOverrides, CompositingChoice,
    ::testing::Values(Case{"on", "llvmpipe (LLVM 15.0.6, 256 bits)", kKeep},
                      Case{"on", std::nullopt, kKeep},
                      Case{"off", "NVIDIA GeForce RTX 3070/PCIe/SSE2", kOff},
                      // Any other value leaves the choice to the renderer.
                      Case{"", "NVIDIA GeForce RTX 3070/PCIe/SSE2", kKeep},
                      Case{"yes", "llvmpipe (LLVM 15.0.6, 256 bits)", kCpu},
                      Case{"ON", "llvmpipe (LLVM 15.0.6, 256 bits)", kCpu},
                      Case{"off", "llvmpipe (LLVM 15.0.6, 256 bits)", kOff}));

// Making a GL context costs start-up time: not done when the setting decides.
TEST(CompositingChoice, AsksNoRendererWhenTheSettingDecides) {
  // Counts how often the renderer is asked for: "on" and "off" decide alone, while an unset
  // setting asks exactly once.
  int asked = 0;
  auto renderer = [&]() -> std::optional<std::string> {
    ++asked;
    return "llvmpipe";
  };
  choose_compositing("on", renderer);
  choose_compositing("off", renderer);
  EXPECT_EQ(asked, 0);
  choose_compositing(std::nullopt, renderer);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace morv
