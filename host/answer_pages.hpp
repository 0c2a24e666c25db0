#pragma once
// Cuts a JSON array text into pages of whole elements (host/BRIDGE.md): the
// page parses each on its own and paints in between.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

// About this much text a page, so a page's parse stays within a frame or two.
inline constexpr std::size_t kAnswerPageBytes = 256 * 1024;

// The array's elements in order, in pages that are themselves array texts of
// at most `page_bytes` (an element larger than that is a page of its own);
// none for an empty array, nothing for a text that is not an array. The text
// is the store's own JSON, so it is read as valid.
std::optional<std::vector<std::string>> array_pages(std::string_view array_text,
                                                     std::size_t page_bytes = kAnswerPageBytes);

// The pages as one array text again.
std::string joined_pages(const std::vector<std::string>& pages);

}  // namespace morv
