#include "host/answer_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace morv {

void PageWriter::add(std::string_view element) {
  // '[' or ',' before the element and ']' after it.
  if (!page_.empty() && page_.size() + element.size() + 2 > page_bytes_) close();
  if (page_.empty()) {
    page_.reserve(std::min(page_bytes_, element.size() + 2));
    page_ += '[';
  } else {
    page_ += ',';
  }
  page_ += element;
  ++elements_;
}

void PageWriter::close() {
  page_ += ']';
  pages_.push_back(std::move(page_));
  page_.clear();
}

JsonPages PageWriter::finish() && {
  if (!page_.empty()) close();
  return JsonPages{std::move(pages_), elements_};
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

void let_go(std::unique_ptr<std::string> text) {
  if (!text) return;
  // Whole pages inside the text's own block only; its first bytes are kept,
  // since the allocator writes its records there when the block is freed.
  constexpr std::uintptr_t kKept = 64;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(text->data());
  const std::uintptr_t from = (start + kKept + page - 1) & ~(page - 1);
  const std::uintptr_t to = (start + text->capacity()) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  text.reset();
}

}  // namespace morv
