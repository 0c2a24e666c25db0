#pragma once
// A JSON array written in pages of whole elements (host/BRIDGE.md): the page
// parses each on its own and paints in between.
#include "host/answer.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

// About this much text a page, so a page's parse stays within a frame or two.
inline constexpr std::size_t kAnswerPageBytes = 256 * 1024;

// Takes the array's elements in order, as JSON texts, into pages that are
// themselves array texts of at most `page_bytes` (an element larger than that
// is a page of its own); an empty array has none. The array is never held
// whole: a large record's text is one huge block, and freeing a block that
// size stalls every thread of the process while it goes.
class PageWriter {
 public:
  explicit PageWriter(std::size_t page_bytes = kAnswerPageBytes) : page_bytes_(page_bytes) {}

  void add(std::string_view element);
  JsonPages finish() &&;

 private:
  void close();

  std::size_t page_bytes_;
  std::vector<std::string> pages_;
  std::string page_;
  std::size_t elements_ = 0;
};

// The pages as one array text again.
std::string joined_pages(const std::vector<std::string>& pages);

// Frees an answer's text once it has gone out, its memory given back to the
// system first. A record's pages are written on the worker and freed in the
// order the page fetched them, and the allocator gives a thread's memory back
// only from the top of its heap: left to it, nothing goes back until the last
// page goes, and then all of it at once, which holds up every thread of the
// window's process while it goes.
void let_go(std::unique_ptr<std::string> text);

}  // namespace morv
