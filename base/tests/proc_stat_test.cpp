/*
 * Checks the /proc stat parser on hand-written lines, including names with spaces and parentheses
 * and cut-short texts. It then reads real processes: this one, a forked child while it is a zombie
 * and after it is reaped, and pids of zero and below.
 */
#include "base/proc_stat.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

namespace morv {
namespace {

struct StatCase {
  std::string name;
  std::string text;
  std::optional<ProcStat> expected;
};
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.name; }

class ParseProcStatTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(ParseProcStatTest, ReadsStateAndParent) {
  const auto& c = GetParam();
  const auto got = parse_proc_stat(c.text);
  ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
  if (got) {
    EXPECT_EQ(got->state, c.expected->state);
    EXPECT_EQ(got->parent, c.expected->parent);
  }
}

// Fields after the parent, which the parser never reads.
constexpr auto kRest = " 1234 1234 0 -1 4194560 ...\n";

// The lambda names each instance after its case, so the names must stay identifier-safe and
// unique.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseProcStatTest,
    ::testing::Values(
        StatCase{"plain", std::string("1234 (bash) S 1200") + kRest, ProcStat{'S', 1200}},
        StatCase{"name_with_spaces", std::string("77 (WebKitWebProcess x) R 76") + kRest, ProcStat{'R', 76}},
        // A name can copy the shape of what follows it; only the last ")" ends it.
        StatCase{"name_with_parentheses", std::string("88 (a) Z 5 (b) S 42") + kRest, ProcStat{'S', 42}},
        StatCase{"name_a_closing_parenthesis", std::string("9 ()) D 3") + kRest, ProcStat{'D', 3}},
        StatCase{"zombie", std::string("4242 (codex) Z 4000") + kRest, ProcStat{'Z', 4000}},
        StatCase{"parent_zero", std::string("2 (kthreadd) S 0") + kRest, ProcStat{'S', 0}},
        StatCase{"parent_last", "5 (x) S 17", ProcStat{'S', 17}},
        StatCase{"empty", "", std::nullopt},
        StatCase{"no_parentheses", std::string("1234 bash S 1200") + kRest, std::nullopt},
        StatCase{"cut_after_name", "1 (x)", std::nullopt},
        StatCase{"cut_after_state", "1 (x) S", std::nullopt},
        StatCase{"cut_after_state_space", "1 (x) S ", std::nullopt},
        StatCase{"parent_not_a_number", "1 (x) S x 1", std::nullopt},
        StatCase{"no_space_after_name", "1 (x)S 1 1", std::nullopt}),
    [](const ::testing::TestParamInfo<StatCase>& c) { return c.param.name; });

TEST(ReadProcStatTest, ReadsThisProcess) {
  const auto own = read_proc_stat(::getpid());
  ASSERT_TRUE(own);
  // The reading thread is running while it reads its own stat, so the state is R.
  EXPECT_EQ(own->state, 'R');
  EXPECT_EQ(own->parent, ::getppid());
}

// A child that ended is a zombie under this process until it is reaped; then
// its stat is gone.
TEST(ReadProcStatTest, ZombieThenGone) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child at once and skips the test runner's exit handlers.
  if (child == 0) ::_exit(0);
  std::optional<ProcStat> seen;
  // Polls up to 500 times, 2 ms apart, about one second in all, since the child may not have ended
  // yet.
  for (int i = 0; i < 500; ++i) {
    seen = read_proc_stat(child);
    if (seen && seen->state == 'Z') break;
    ::usleep(2000);
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->state, 'Z');
  EXPECT_EQ(seen->parent, ::getpid());
  int status = 0;
  // Reaping removes the child's /proc entry, so the open in read_proc_stat fails and nothing comes
  // back.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(read_proc_stat(child));
}

TEST(ReadProcStatTest, NoProcessForNoPid) {
  // read_proc_stat turns away pids of zero or below before opening anything.
  EXPECT_FALSE(read_proc_stat(0));
  EXPECT_FALSE(read_proc_stat(-1));
}

}  // namespace
}  // namespace morv
