#include "host/answer_pages.hpp"

#include <algorithm>

namespace morv {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// Where the element that starts at `at` ends: the first ',' or ']' outside any
// string at its own depth.
std::size_t element_end(std::string_view text, std::size_t at) {
  int depth = 0;
  bool in_string = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\') {
        ++at;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return at;
      --depth;
    } else if (c == ',' && depth == 0) {
      return at;
    }
  }
  return at;
}

}  // namespace

std::optional<std::vector<std::string>> array_pages(std::string_view text, std::size_t page_bytes) {
  std::size_t at = skip_space(text, 0);
  if (at == text.size() || text[at] != '[') return std::nullopt;
  std::vector<std::string> pages;
  std::string page;
  const auto close = [&] {
    page += ']';
    pages.push_back(std::move(page));
    page.clear();
  };
  at = skip_space(text, at + 1);
  while (at < text.size() && text[at] != ']') {
    const std::size_t end = element_end(text, at);
    std::size_t last = end;
    while (last > at && is_space(text[last - 1])) --last;
    const std::string_view element = text.substr(at, last - at);
    // '[' or ',' before the element and ']' after it.
    if (!page.empty() && page.size() + element.size() + 2 > page_bytes) close();
    if (page.empty()) {
      page.reserve(std::min(page_bytes, element.size() + 2));
      page += '[';
    } else {
      page += ',';
    }
    page += element;
    at = end < text.size() && text[end] == ',' ? skip_space(text, end + 1) : end;
  }
  if (!page.empty()) close();
  return pages;
}

std::string joined_pages(const std::vector<std::string>& pages) {
  std::size_t size = 2;
  for (const auto& page : pages) size += page.size();
  std::string whole;
  whole.reserve(size);
  whole += '[';
  for (const auto& page : pages) {
    if (page.size() <= 2) continue;
    if (whole.size() > 1) whole += ',';
    whole.append(page, 1, page.size() - 2);
  }
  whole += ']';
  return whole;
}

}  // namespace morv
