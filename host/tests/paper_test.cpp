// The paper a page's print style asks for: what the print dialog starts on.
#include "host/paper.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace morv {
namespace {

struct Read {
  std::string css;
  double width;
  double height;
};

class PageSizeReads : public ::testing::TestWithParam<Read> {};

// Each row must parse, and both sides must match within 1e-9 mm, so the unit conversions are
// checked exactly: 8.5in is 8.5 × 25.4 = 215.9 mm, 72pt at 72 per inch is 25.4 mm, and 96px at 96
// per inch is also 25.4 mm.
TEST_P(PageSizeReads, GivesMillimetres) {
  auto paper = page_size_mm(GetParam().css);
  ASSERT_TRUE(paper) << GetParam().css;
  EXPECT_NEAR(paper->width, GetParam().width, 1e-9) << GetParam().css;
  EXPECT_NEAR(paper->height, GetParam().height, 1e-9) << GetParam().css;
}

// The rows cover whitespace around and between the lengths, a single length giving a square, units
// in either case, and quarter-millimetres, where 400q is 400 / 4 = 100 mm.
INSTANTIATE_TEST_SUITE_P(
    Table, PageSizeReads,
    ::testing::Values(Read{"188mm 263mm", 188, 263},    // B5 with 3 mm of bleed
                      Read{"182mm 257mm", 182, 257},    // the same without bleed
                      Read{"153mm 215.5mm", 153, 215.5},
                      Read{"  188mm\t263mm ", 188, 263},
                      Read{"100mm", 100, 100},          // one length is a square
                      Read{"18.8cm 26.3CM", 188, 263},
                      Read{"8.5in 11in", 215.9, 279.4},
                      Read{"72pt 144pt", 25.4, 50.8},
                      Read{"96px 48px", 25.4, 12.7},
                      Read{"400q 800Q", 100, 200}));

class PageSizeRefusals : public ::testing::TestWithParam<std::string> {};

// Each of these texts must give no value at all: keywords, unitless numbers, a third length, zero
// or negative sizes, relative units, trailing letters on a unit, and lengths that are not finite.
TEST_P(PageSizeRefusals, LeaveTheDialogsPaper) { EXPECT_FALSE(page_size_mm(GetParam()).has_value()) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(Table, PageSizeRefusals,
                         ::testing::Values("", "   ", "auto", "A4", "B5 landscape", "landscape", "188 263",
                                           "188mm 263", "188mm 263mm 3mm", "0mm 263mm", "-188mm 263mm",
                                           "20em 30em", "50% 50%", "188mmx 263mm", "infmm 1mm", "1e400mm"));

}  // namespace
}  // namespace morv
