/*
 * Turns the value of a CSS @page size into millimetres. The text is split on spaces, tabs and
 * newlines, and each word is read as a number followed directly by a unit from a fixed table, then
 * scaled. One word gives a square sheet; more than two words, an unknown unit or a result that is
 * not positive gives nothing.
 */
#include "host/paper.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace morv {

namespace {

// Millimetres per unit: "q" is a quarter millimetre, "pt" is 1/72 inch and "px" is 1/96 inch.
constexpr std::array<std::pair<std::string_view, double>, 6> kMmPerUnit{{
    {"mm", 1.0},
    {"cm", 10.0},
    {"q", 0.25},
    {"in", 25.4},
    {"pt", 25.4 / 72.0},
    {"px", 25.4 / 96.0},
}};

// Only `a` is folded to lower case, so `b` must already be lower case, as every table name is.
bool ascii_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

std::optional<double> length_mm(std::string_view token) {
  double number = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
  if (error != std::errc{} || end == token.data()) return std::nullopt;
  std::string_view unit(end, static_cast<std::size_t>(token.data() + token.size() - end));
  for (const auto& [name, mm] : kMmPerUnit) {
    if (ascii_equal(unit, name)) {
      double value = number * mm;
      // A zero, negative or overflowing length, such as "0mm" or "-5in", gives nothing rather than
      // a sheet.
      if (!std::isfinite(value) || value <= 0) return std::nullopt;
      return value;
    }
  }
  return std::nullopt;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::optional<PaperMm> page_size_mm(std::string_view css_size) {
  auto parts = words(css_size);
  if (parts.empty() || parts.size() > 2) return std::nullopt;
  auto width = length_mm(parts[0]);
  auto height = parts.size() == 2 ? length_mm(parts[1]) : width;
  if (!width || !height) return std::nullopt;
  return PaperMm{*width, *height};
}

}  // namespace morv
