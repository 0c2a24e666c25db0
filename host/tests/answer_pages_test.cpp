// A large list written in pages for the page to parse one at a time.
#include "host/answer_pages.hpp"

#include "host/answer.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace morv {
namespace {

using Texts = std::vector<std::string>;

struct Cut {
  const char* name;
  Texts elements;
  std::size_t page_bytes;
  Texts pages;
};

JsonPages written(const Texts& elements, std::size_t page_bytes) {
  PageWriter writer(page_bytes);
  for (const auto& element : elements) writer.add(element);
  return std::move(writer).finish();
}

const std::vector<Cut> kCuts = {
    {"an empty list has no pages", {}, 64, {}},
    {"a short list is one page", {R"({"a":1})", R"({"b":2})"}, 64, {R"([{"a":1},{"b":2}])"}},
    {"pages end between elements", {R"({"a":"x,]}\"y"})", R"({"b":[1,{"c":"]"}]})", R"("s,[{")", "4"}, 24,
     {R"([{"a":"x,]}\"y"}])", R"([{"b":[1,{"c":"]"}]}])", R"(["s,[{",4])"}},
    {"an element larger than a page is a page of its own", {"1", R"("0123456789abcdefghij")", "2", "3"}, 8,
     {"[1]", R"(["0123456789abcdefghij"])", "[2,3]"}},
    {"a page is full at exactly its size", {"10", "20", "30"}, 7, {"[10,20]", "[30]"}},
    {"a page of one byte holds one element each", {"1", "2"}, 1, {"[1]", "[2]"}},
};

class PageWriterTable : public testing::TestWithParam<Cut> {};

TEST_P(PageWriterTable, PagesHoldWholeElements) {
  const Cut& cut = GetParam();
  const JsonPages paged = written(cut.elements, cut.page_bytes);
  EXPECT_EQ(paged.pages, cut.pages);
  EXPECT_EQ(paged.elements, cut.elements.size());
}

INSTANTIATE_TEST_SUITE_P(Table, PageWriterTable, testing::ValuesIn(kCuts), [](const auto& param_info) {
  std::string name;
  for (char c : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// Events of every size around the page size, with texts that look like the
// list's own punctuation: every event is in exactly one page, in order, and
// no page runs over unless it is one event.
TEST(PageWriterOfEvents, EveryEventOnceInOrder) {
  Json events = Json::array();
  Texts elements;
  for (int i = 0; i < 400; ++i) {
    events.push_back({{"id", i}, {"payload", {{"why", std::string(static_cast<std::size_t>(i * 7 % 300), 'x') + "\",]}[{見開き"}}}});
    elements.push_back(events.back().dump());
  }
  const std::string text = events.dump();
  for (std::size_t page_bytes : {std::size_t{1}, std::size_t{100}, std::size_t{1000}, std::size_t{4096}, text.size()}) {
    const JsonPages paged = written(elements, page_bytes);
    const auto& pages = paged.pages;
    EXPECT_EQ(paged.elements, elements.size()) << page_bytes;
    Json seen = Json::array();
    for (const auto& page : pages) {
      const Json part = Json::parse(page);
      ASSERT_TRUE(part.is_array());
      ASSERT_FALSE(part.empty());
      EXPECT_TRUE(page.size() <= page_bytes || part.size() == 1) << page_bytes << ": " << page.size();
      for (const auto& event : part) seen.push_back(event);
    }
    EXPECT_EQ(seen, events) << page_bytes;
    EXPECT_EQ(joined_pages(pages), text) << page_bytes;
  }
}

std::size_t resident_bytes() {
  std::size_t size = 0;
  std::size_t resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Pages written on a thread of their own and freed in order, as the window's
// worker writes them and the page fetches them: half of them freed gives back
// about half of their memory, not nothing until the last one goes.
constexpr std::size_t kPages = 480;
constexpr std::size_t kPageBytes = 100 * 1024;  // below the allocator's own mappings

TEST(LetGo, MemoryGoesBackAsThePagesGo) {
  std::vector<std::unique_ptr<std::string>> pages;
  std::thread([&pages] {
    for (std::size_t i = 0; i < kPages; ++i) pages.push_back(std::make_unique<std::string>(kPageBytes, 'x'));
  }).join();
  const std::size_t before = resident_bytes();
  for (std::size_t i = 0; i < kPages / 2; ++i) let_go(std::move(pages[i]));
  const std::size_t half = resident_bytes();
  EXPECT_GT(before, half + kPages * kPageBytes / 3) << before << " then " << half;
  for (std::size_t i = kPages / 2; i < kPages; ++i) {
    EXPECT_EQ(pages[i]->size(), kPageBytes);
    EXPECT_EQ(pages[i]->find_first_not_of('x'), std::string::npos) << i;
    let_go(std::move(pages[i]));
  }
  let_go(nullptr);
}

}  // namespace
}  // namespace morv
