/*
 * Tests the session-record scanner from small pieces up. It covers raw values after a key, line
 * splitting, long result values and data-URL runs, and image candidates chosen by call_id. It then
 * checks the folder walk through links, the choice of recent .jsonl records, image signatures, and
 * pulling the newest image for a prompt mark. Record files go into a TempDir and are dated with
 * set_mtime, so choices made by time do not depend on the clock. Parameterised cases print through
 * case_label or a name, so gtest output stays on one line.
 */
#include "art/scan.hpp"

#include "art/art_store.hpp"
#include "art/codec.hpp"
#include "art/diagnose.hpp"
#include "art/tests/fixture.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace morv::art {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;
using testing::write_file;
using Strings = std::vector<std::string>;

Strings to_strings(const std::vector<std::string_view>& views) { return Strings(views.begin(), views.end()); }

struct StringsAfterCase {
  std::string line;
  Strings values;
};
// Raw quotes, tabs and control bytes would otherwise reach gtest's parameter printout.
void PrintTo(const StringsAfterCase& c, std::ostream* os) { *os << testing::case_label(c.line); }

class StringsAfterTest : public ::testing::TestWithParam<StringsAfterCase> {};

TEST_P(StringsAfterTest, TakesRawValuesOfTheKey) {
  EXPECT_EQ(to_strings(strings_after(GetParam().line, "call_id")), GetParam().values);
}

// Only spaces may surround the colon, so a tab gives nothing, and null gives nothing. Escapes are
// kept raw and each occurrence of the key counts. An unclosed value runs to the line's end unless
// it ends in a backslash, and a key with no colon after it is passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsAfterTest,
    ::testing::Values(StringsAfterCase{R"({"call_id": "c1"})", {"c1"}},
                      StringsAfterCase{R"({"call_id"  :  "c1"})", {"c1"}},
                      StringsAfterCase{"{\"call_id\":\t\"c1\"}", {}}, StringsAfterCase{R"({"call_id":null})", {}},
                      StringsAfterCase{R"({"call_id":"a\"b","x":"y"})", {R"(a\"b)"}},
                      StringsAfterCase{R"({"call_id":"c1","call_id":"c2"})", {"c1", "c2"}},
                      StringsAfterCase{R"({"call_id":"runs to the end)", {"runs to the end"}},
                      StringsAfterCase{R"({"call_id":"ends in \)", {}},
                      StringsAfterCase{R"({"call_id" "c1", "call_id":"c2"})", {"c2"}},
                      StringsAfterCase{R"({"call_id":)", {}}, StringsAfterCase{R"({"callid":"c1"})", {}}));

struct LinesCase {
  std::string text;
  Strings lines;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << testing::case_label(c.text); }

class LinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTest, SplitsAtLineFeeds) { EXPECT_EQ(to_strings(split_lines(GetParam().text)), GetParam().lines); }

// Only LF splits, and a CR right before an LF is dropped. A lone CR stays in the line. Nothing
// comes after a final LF, but an empty line between two LFs is kept.
INSTANTIATE_TEST_SUITE_P(Cases, LinesTest,
                         ::testing::Values(LinesCase{"", {}}, LinesCase{"a\nb", {"a", "b"}},
                                           LinesCase{"a\r\nb\n", {"a", "b"}}, LinesCase{"a\rb\n\n", {"a\rb", ""}},
                                           LinesCase{"a\r", {"a\r"}}));

std::string b64(std::size_t chars) { return std::string(chars, 'A'); }

// The bound is inclusive: 499 characters give nothing, while 500 are returned whole.
TEST(Scan, ResultValueCountsFrom500Bytes) {
  EXPECT_EQ(first_long_result(R"({"result":")" + b64(499) + "\"}"), std::nullopt);
  EXPECT_EQ(first_long_result(R"({"result":")" + b64(500) + "\"}"), b64(500));
  // A short value is passed over; the next long one counts.
  EXPECT_EQ(first_long_result(R"({"result":"x","result" : ")" + b64(504) + "\"}"), b64(504));
  // Not closed on its line: no value (unlike strings_after).
  EXPECT_EQ(first_long_result(R"({"result":")" + b64(600)), std::nullopt);
}

TEST(Scan, DataUrlRunCountsFrom500Characters) {
  EXPECT_EQ(data_url_run("\"data:image/png;base64," + b64(499) + "\""), std::nullopt);
  EXPECT_EQ(data_url_run("\"data:image/png;base64," + b64(500) + "\""), b64(500));
  // The marker ";base64," written before "data:image/png" starts no run.
  EXPECT_EQ(data_url_run(";base64,AAAA data:image/png" + b64(600)), std::nullopt);
  // Escaped slashes cut the run at the first backslash.
  EXPECT_EQ(data_url_run("data:image\\/png;base64," + b64(300) + "\\/" + b64(300)), std::nullopt);
}

// Each helper builds one record line: a result value, an image_gen call with its id, or an
// input_image data URL that carries a call_id.
std::string result_line(const std::string& data) {
  return R"({"type":"image_generation_call","result":")" + data + "\"}";
}
std::string call_line(const std::string& id) { return R"({"name":"image_gen","call_id":")" + id + "\"}"; }
std::string input_line(const std::string& id, const std::string& data) {
  return R"({"call_id":")" + id + R"(","type":"input_image","image_url":"data:image/png;base64,)" + data + "\"}";
}

struct CandidatesCase {
  std::string name;
  Strings lines;
  Strings candidates;
};
void PrintTo(const CandidatesCase& c, std::ostream* os) { *os << c.name; }

class CandidatesTest : public ::testing::TestWithParam<CandidatesCase> {};

TEST_P(CandidatesTest, FollowsTheThreeRules) {
  std::string record;
  for (const auto& line : GetParam().lines) record += line + "\n";
  EXPECT_EQ(to_strings(image_candidates(record)), GetParam().candidates);
}

const std::string kA = b64(500), kB = std::string(500, 'B');
// A long result counts on its own. A data URL counts only below an image_gen call with the same
// call_id, except that a call with an empty call_id lets any later input through. Candidates come
// out in file order, even when both forms share one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CandidatesTest,
    ::testing::Values(CandidatesCase{"result", {result_line(kA)}, {kA}},
                      CandidatesCase{"input_no_call", {input_line("c1", kA)}, {}},
                      CandidatesCase{"input_after_call", {call_line("c1"), input_line("c1", kA)}, {kA}},
                      CandidatesCase{"input_other_call", {call_line("c2"), input_line("c1", kA)}, {}},
                      CandidatesCase{"call_below_input", {input_line("c1", kA), call_line("c1")}, {}},
                      CandidatesCase{"empty_call_id", {call_line(""), input_line("zz", kA)}, {kA}},
                      CandidatesCase{"order_found", {result_line(kB), "x", call_line("c"), input_line("c", kA)}, {kB, kA}},
                      CandidatesCase{"both_on_one_line",
                                     {R"({"name":"image_gen","call_id":"c","type":"image_generation_call","result":")" +
                                      kB + R"(","x":"input_image","u":"data:image/png;base64,)" + kA + "\"}"},
                                     {kB, kA}}),
    [](const ::testing::TestParamInfo<CandidatesCase>& c) { return c.param.name; });

// The tree holds a link back to the root, a link to a folder already reached, and a link to a
// folder outside. Each file must appear exactly once, so cycles and repeats are cut while outside
// targets are still entered.
TEST(Walk, FollowsDirectoryLinksButEndsOnCycles) {
  TempDir dir;
  const auto root = dir.path() / "sessions";
  write_file(root / "2026/12/16/deep.jsonl", "x");
  std::filesystem::create_directory_symlink(root, root / "2026/12/loop");
  std::filesystem::create_directory_symlink(root / "2026", root / "again");
  write_file(dir.path() / "elsewhere/linked.jsonl", "x");
  std::filesystem::create_directory_symlink(dir.path() / "elsewhere", root / "link");
  Strings seen;
  walk(root, [&](const auto& path) { seen.push_back(path.filename().string()); });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (Strings{"deep.jsonl", "linked.jsonl"}));
}

// Counts the entries of /proc/self/fd, so it works only where procfs exists.
std::size_t open_descriptors() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

// A folder far deeper than a path may be long: neither the stack, the open
// descriptors nor the paths grow with the depth, and a link back to the top
// at the bottom ends.
TEST(Walk, GoesAnyDepthWithAFewDescriptors) {
  TempDir dir;
  const auto root = dir.path() / "sessions";
  std::filesystem::create_directory(root);
  constexpr int kDepth = 3000;
  const WallTime start = std::chrono::system_clock::now();
  {
    // The chain is built relative to the last folder's descriptor, so no path string grows with
    // depth. A file is made at every thousandth level, before that level's subfolder.
    int at = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    for (int level = 1; level <= kDepth; ++level) {
      if (level % 1000 == 0) {
        const std::string name = "r" + std::to_string(level) + ".jsonl";
        ::close(::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
      }
      ASSERT_EQ(::mkdirat(at, "d", 0700), 0);
      const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(at);
      ASSERT_GE(next, 0) << level;
      at = next;
    }
    // The bottom link points back at the root; the walk must stop there instead of starting over.
    ASSERT_EQ(::symlinkat(root.c_str(), at, "up"), 0);
    ::close(at);
  }
  const std::size_t before = open_descriptors();
  std::size_t most = before;
  Strings seen;
  walk(root, [&](const auto& path) {
    most = std::max(most, open_descriptors());
    seen.push_back(path.filename().string());
  });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (Strings{"r1000.jsonl", "r2000.jsonl", "r3000.jsonl"}));
  // Four descriptors of headroom over the baseline are allowed during the walk, and all must be
  // closed afterwards.
  EXPECT_LE(most, before + 4);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(records(root, start).size(), 3u);
}

// Every file starts at the threshold. five.jsonl, 5 s older, still counts, but six.jsonl, 6 s
// older, does not. Only the lowercase .jsonl suffix counts, nested files included, and a file
// named just ".jsonl" is left out. Results come newest first: fresh, then the nested x.jsonl at
// start, then five.
TEST(Records, TakesOnlyJsonlFilesSinceTheThreshold) {
  TempDir dir;
  const auto root = dir.path();
  const WallTime start = std::chrono::system_clock::now();
  for (const auto* name : {"a/b/c/x.jsonl", "x.JSONL", "x.json", ".jsonl", "fresh.jsonl", "five.jsonl", "six.jsonl"}) {
    write_file(root / name, "x");
    testing::set_mtime(root / name, start);
  }
  testing::set_mtime(root / "five.jsonl", start - 5s);
  testing::set_mtime(root / "six.jsonl", start - 6s);
  testing::set_mtime(root / "fresh.jsonl", start + 1s);
  Strings names;
  for (const auto& path : records(root, start)) names.push_back(path.filename().string());
  EXPECT_EQ(names, (Strings{"fresh.jsonl", "x.jsonl", "five.jsonl"}));
  EXPECT_TRUE(records(root / "missing", start).empty());
}

// Six files with one timestamp must come out in exactly the walk's order, so ordering by time
// keeps ties stable.
TEST(Records, EqualTimesKeepTheWalkOrder) {
  TempDir dir;
  const WallTime start = std::chrono::system_clock::now();
  for (int i = 0; i < 6; ++i) {
    write_file(dir.path() / ("r" + std::to_string(i) + ".jsonl"), "x");
    testing::set_mtime(dir.path() / ("r" + std::to_string(i) + ".jsonl"), start);
  }
  std::vector<std::filesystem::path> walked;
  walk(dir.path(), [&](const auto& path) { walked.push_back(path); });
  EXPECT_EQ(records(dir.path(), start), walked);
}

struct SignatureCase {
  std::string name;
  std::string bytes;
  bool image;
};
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, TakesOnlyFormatsThePageCanShow) { EXPECT_EQ(is_image(GetParam().bytes), GetParam().image); }

const std::string kPng = "\x89PNG\r\n\x1a\n", kTail(600, 'x');
// Only PNG, JPEG and WebP pass. PNG needs all 8 signature bytes unchanged, and JPEG needs more
// than two bytes. RIFF passes only with WEBP after the size field, while GIF, a run of 0xFF and
// plain text fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureTest,
    ::testing::Values(SignatureCase{"png", kPng + kTail, true}, SignatureCase{"png_alone", kPng, true},
                      SignatureCase{"jpeg", "\xFF\xD8\xFF\xE0" + kTail, true},
                      SignatureCase{"webp", "RIFF\x24\x08\x01\x02" "WEBPVP8 " + kTail, true},
                      SignatureCase{"empty", "", false}, SignatureCase{"png_cut_short", kPng.substr(0, 7), false},
                      SignatureCase{"png_line_ends_changed", "\x89PNG\n\n\x1a\n" + kTail, false},
                      SignatureCase{"jpeg_two_bytes", "\xFF\xD8", false},
                      SignatureCase{"riff_wave", "RIFF\x24\x08\x01\x02" "WAVEfmt " + kTail, false},
                      SignatureCase{"gif", "GIF89a" + kTail, false},
                      SignatureCase{"all_ff", std::string(378, '\xFF'), false},
                      SignatureCase{"text", "I drew it" + kTail, false}),
    [](const ::testing::TestParamInfo<SignatureCase>& c) { return c.param.name; });

// Each record's first line carries the prompt mark, and the file is dated as given. pull searches
// the fixture folder from `start`, skipping decoded images whose hash is in `refs`.
class PullImageTest : public ::testing::Test {
 protected:
  void record(const std::string& name, const Strings& lines, WallTime modified) {
    std::string text = "{\"prompt\":\"" + mark + "\"}\n";
    for (const auto& line : lines) text += line + "\n";
    write_file(dir.path() / name, text);
    testing::set_mtime(dir.path() / name, modified);
  }
  std::optional<std::string> pull(const std::set<std::string>& refs = {}) {
    return pull_image(dir.path(), mark, start, refs);
  }

  TempDir dir;
  const WallTime start = std::chrono::system_clock::now();
  const std::string mark = "morvelta-p1-1-0a1b2c3d";
  // 375 bytes encode to exactly 500 Base64 characters with no padding, which is just at the
  // candidate bound.
  const std::string one = testing::image_bytes(375, 1), two = testing::image_bytes(375, 2);
};

TEST_F(PullImageTest, NewerRecordWins) {
  record("old.jsonl", {result_line(base64_encode(one))}, start);
  record("new.jsonl", {result_line(base64_encode(two))}, start + 1s);
  EXPECT_EQ(pull(), two);
}

TEST_F(PullImageTest, OlderRecordIsSearchedWhenTheNewerOnesCandidatesFail) {
  record("old.jsonl", {result_line(base64_encode(one))}, start);
  // 376 bytes encode to 504 characters ending in "=="; cutting at the first "=" leaves 502
  // characters. That is long enough to be a candidate but lacks its padding, so new.jsonl gives no
  // image and old.jsonl is used.
  const std::string unpadded = base64_encode(testing::image_bytes(376, 3));
  record("new.jsonl", {result_line(unpadded.substr(0, unpadded.find('=')))}, start + 1s);
  EXPECT_EQ(pull(), one);
}

TEST_F(PullImageTest, LastCandidateIsTriedFirst) {
  // Candidates are tried from the last one back: the data URL below the call beats the result
  // written earlier.
  record("r.jsonl", {"x", result_line(base64_encode(one)), "x", "x", call_line("c"), input_line("c", base64_encode(two))},
         start);
  EXPECT_EQ(pull(), two);
}

// Bytes that decode but are no image (random data, a Japanese text that an
// older libsodium read as a run of "/") never win over the image before them.
TEST_F(PullImageTest, CandidatesThatAreNoImageAreSkipped) {
  std::string noise(600, '\0');
  // Index-derived pseudo-random bytes decode fine but start with no image signature.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  std::string japanese;
  while (japanese.size() < 504) japanese += "画像を描きました";
  for (const auto& last : {base64_encode(noise), japanese}) {
    // The non-image sits in both a data URL and a later result, after the real image; pull must
    // still reach back to `one`. On its own, the non-image gives nothing.
    record("r.jsonl", {result_line(base64_encode(one)), call_line("c"), input_line("c", last), result_line(last)},
           start);
    EXPECT_EQ(pull(), one) << testing::case_label(last);
    record("r.jsonl", {result_line(last)}, start);
    EXPECT_EQ(pull(), std::nullopt) << testing::case_label(last);
  }
}

TEST_F(PullImageTest, ReferenceImagesGivenBackAreSkipped) {
  record("r.jsonl", {result_line(base64_encode(one)), call_line("c"), input_line("c", base64_encode(two))}, start);
  // The hash of a decoded candidate is compared with `refs`. With `two` excluded the earlier `one`
  // wins; with both excluded nothing is left.
  EXPECT_EQ(pull({sha256_of(two)}), one);
  EXPECT_EQ(pull({sha256_of(one), sha256_of(two)}), std::nullopt);
}

TEST_F(PullImageTest, SkipsStaleForeignAndNonUtf8Records) {
  // stale.jsonl is 6 s old, other.jsonl has no mark line, and bad.jsonl ends in a non-UTF-8 line,
  // so none may supply an image. With an empty mark, other.jsonl matches and gives `one`.
  record("stale.jsonl", {result_line(base64_encode(one))}, start - 6s);
  write_file(dir.path() / "other.jsonl", result_line(base64_encode(one)) + "\n");
  testing::set_mtime(dir.path() / "other.jsonl", start);
  record("bad.jsonl", {result_line(base64_encode(two)), "\xFF"}, start);
  EXPECT_EQ(pull(), std::nullopt);
  // An empty mark matches every readable record; the run refuses one for this reason.
  EXPECT_EQ(pull_image(dir.path(), "", start, {}), one);
}

// A pipe named like a record, or a device linked under an image's name, would
// block the read forever or never end; only regular files are read. Run in a
// child with an alarm so that a hang fails the test instead of stalling it.
TEST_F(PullImageTest, PipesAndDevicesAreNeverRead) {
  ASSERT_EQ(::mkfifo((dir.path() / "a-pipe.jsonl").c_str(), 0600), 0);
  record("r.jsonl", {result_line(base64_encode(one))}, start - 1s);
  const std::string pipe_name(64, 'a'), device_name(64, 'b');
  // The fifo and the /dev/zero link carry long names ending in .png, so they are looked up as art
  // files; the real record is dated 1 s before start.
  ASSERT_EQ(::mkfifo((dir.path() / (pipe_name + ".png")).c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / (device_name + ".png"));
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The child exits 0 only if three things hold: the real image is found, diagnose reports "died",
  // and read_art refuses both special files. The threadsafe style re-executes the test binary for
  // the child.
  EXPECT_EXIT(
      {
        ::alarm(5);
        const bool found = pull() == one;
        const bool diagnosed = diagnose(dir.path(), mark, start).kind == "died";
        const bool unread = !read_art(dir.path(), pipe_name) && !read_art(dir.path(), device_name);
        std::_Exit(found && diagnosed && unread ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace morv::art
