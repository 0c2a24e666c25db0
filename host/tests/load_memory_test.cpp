// A large record goes out in pages without ever being held as one block: no
// allocation of the load grows with the record. One block of a large
// record's text is also one release, and that stalls every thread of the
// process, the window's drawing included, while it goes. A binary of its own,
// since it replaces the program's operator new.
#include "host/tests/support.hpp"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void* allocate(std::size_t size) {
  if (watching.load(std::memory_order_relaxed)) {
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace morv {
namespace {

using testing::call;
using testing::event_json;

TEST(LoadMemory, NoBlockOfTheLoadGrowsWithTheRecord) {
  morv::testing::TempDir dir;
  auto state = morv::testing::open_state(dir.path());
  morv::testing::InlineWorker worker;
  // 8,000 events of about 1 KiB: their text is some 8 MB and even their list
  // alone is over the limit.
  Json batch = Json::array();
  std::size_t events = 0;
  for (int i = 0; i < 8000; ++i) {
    Json event = event_json("e" + std::to_string(100000 + i));
    event["payload"] = {{"pageNo", i}, {"why", std::string(900, 'x') + "見開き"}};
    batch.push_back(std::move(event));
    if (batch.size() == 1000) {
      ASSERT_TRUE(call(*state, worker, "morv_events_append", {{"events", batch}}).ok());
      events += batch.size();
      batch = Json::array();
    }
  }

  for (const char* name : {"morv_events_load", "morv_events_load_context"}) {
    largest = 0;
    watching = true;
    auto loaded = call(*state, worker, name, {{"workId", "w1"}, {"context", "check"}});
    watching = false;
    ASSERT_TRUE(loaded.ok()) << name;
    const auto* paged = std::get_if<JsonPages>(&loaded.answer->value());
    ASSERT_NE(paged, nullptr) << name;
    std::size_t bytes = 0;
    for (const auto& page : paged->pages) bytes += page.size();
    EXPECT_GT(bytes, std::size_t{8} << 20) << name;
    EXPECT_LE(largest.load(), std::size_t{3} << 19) << name << ": one block of " << largest.load() << " bytes";
    EXPECT_EQ(loaded.value().size(), events) << name;
  }
}

}  // namespace
}  // namespace morv
