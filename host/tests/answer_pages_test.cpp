// A large list cut into pages for the page to parse one at a time.
#include "host/answer_pages.hpp"

#include "host/answer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include <string>
#include <vector>

namespace morv {
namespace {

using Pages = std::vector<std::string>;

struct Cut {
  const char* name;
  std::string text;
  std::size_t page_bytes;
  std::optional<Pages> pages;
};

// Strings that hold commas, brackets, braces and escaped quotes must not cut
// an element; whitespace the store never writes is still read.
const std::vector<Cut> kCuts = {
    {"an empty list has no pages", "[]", 64, Pages{}},
    {"an empty list with spaces", " [ ] ", 64, Pages{}},
    {"a short list is one page", R"([{"a":1},{"b":2}])", 64, Pages{R"([{"a":1},{"b":2}])"}},
    {"pages end between elements", R"([{"a":"x,]}\"y"},{"b":[1,{"c":"]"}]},"s,[{",4])", 24,
     Pages{R"([{"a":"x,]}\"y"}])", R"([{"b":[1,{"c":"]"}]}])", R"(["s,[{",4])"}},
    {"an element larger than a page is a page of its own", R"([1,"0123456789abcdefghij",2,3])", 8,
     Pages{"[1]", R"(["0123456789abcdefghij"])", "[2,3]"}},
    {"a page is full at exactly its size", "[10,20,30]", 7, Pages{"[10,20]", "[30]"}},
    {"whitespace around elements is dropped", "[ 1 ,\n 2 ]", 64, Pages{"[1,2]"}},
    {"an escaped backslash ends before its quote", R"(["a\\",",",3])", 8, Pages{R"(["a\\"])", R"([",",3])"}},
    {"an object is not a list", R"({"a":[1,2]})", 64, std::nullopt},
    {"an empty text is not a list", "", 64, std::nullopt},
};

class ArrayPages : public testing::TestWithParam<Cut> {};

TEST_P(ArrayPages, CutsOnlyBetweenElements) {
  const Cut& cut = GetParam();
  EXPECT_EQ(array_pages(cut.text, cut.page_bytes), cut.pages);
}

INSTANTIATE_TEST_SUITE_P(Table, ArrayPages, testing::ValuesIn(kCuts), [](const auto& param_info) {
  std::string name;
  for (char c : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// Events of every size around the page size, with texts that look like the
// list's own punctuation: every event is in exactly one page, in order, and
// no page runs over unless it is one event.
TEST(ArrayPagesOfEvents, EveryEventOnceInOrder) {
  Json events = Json::array();
  for (int i = 0; i < 400; ++i) {
    events.push_back({{"id", i}, {"payload", {{"why", std::string(static_cast<std::size_t>(i * 7 % 300), 'x') + "\",]}[{見開き"}}}});
  }
  const std::string text = events.dump();
  for (std::size_t page_bytes : {std::size_t{1}, std::size_t{100}, std::size_t{1000}, std::size_t{4096}, text.size()}) {
    const auto pages = array_pages(text, page_bytes);
    ASSERT_TRUE(pages) << page_bytes;
    Json seen = Json::array();
    for (const auto& page : *pages) {
      const Json part = Json::parse(page);
      ASSERT_TRUE(part.is_array());
      ASSERT_FALSE(part.empty());
      EXPECT_TRUE(page.size() <= page_bytes || part.size() == 1) << page_bytes << ": " << page.size();
      for (const auto& event : part) seen.push_back(event);
    }
    EXPECT_EQ(seen, events) << page_bytes;
    EXPECT_EQ(joined_pages(*pages), text) << page_bytes;
  }
}

}  // namespace
}  // namespace morv
