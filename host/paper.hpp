#pragma once
// The paper a page asks for in its print style, so that the print dialog can
// start on exactly that sheet instead of the system's default paper.
#include <optional>
#include <string_view>

namespace morv {

struct PaperMm {
  double width;
  double height;
};

// Reads the value of an @page `size` descriptor given as one or two absolute
// lengths ("188mm 263mm", "5in"). Keywords such as "A4" or "landscape", relative
// units and lengths that are not positive give nothing: the dialog's own paper.
std::optional<PaperMm> page_size_mm(std::string_view css_size);

}  // namespace morv
