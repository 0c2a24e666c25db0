/*
 * Checks the codec (SHA-256 digests, strict Base64 and the 64-hex-digit digest check), the art
 * store that writes and reads images under their digest, and outcome_json. While g_flushes is set,
 * an fsync defined here records each flushed path and whether a flushed folder already holds the
 * awaited name. It then performs the real flush through the raw system call. The store tests use
 * that record to require a flush of the temporary file followed by a flush of its folder.
 */
#include "art/art_store.hpp"

#include "art/codec.hpp"
#include "art/tests/fixture.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <vector>

// Each flush of this test program, when a test asks: what was flushed, and
// whether a folder then already held the name a test waits for.
namespace {
// awaited is checked only when the flushed descriptor is a folder; seen keeps one entry per fsync,
// in call order.
struct Flushes {
  std::string awaited;  // a file name inside a flushed folder
  std::vector<std::string> seen;
};
Flushes* g_flushes = nullptr;
}  // namespace

// read_symlink is called here without an error_code, so it throws when the link cannot be read. It
// runs only while a test has set g_flushes.
extern "C" int fsync(int fd) {
  if (g_flushes != nullptr) {
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
    struct stat st {};
    std::string entry = path.string();
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      entry += std::filesystem::exists(path / g_flushes->awaited) ? " (holding it)" : " (without it)";
    }
    g_flushes->seen.push_back(entry);
  }
  // The flush goes straight to the system call, because calling fsync by name would come back into
  // this function.
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace morv::art {
namespace {

using testing::TempDir;

// Digests of the empty string and of "abc" must equal their well-known values as 64 lowercase hex
// digits.
TEST(Codec, Sha256IsLowerCaseHex) {
  EXPECT_EQ(sha256_of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_TRUE(is_sha256_text(sha256_of(testing::image_bytes(1000, 3))));
}

struct Base64Case {
  std::string text;
  std::optional<std::string> bytes;
};
void PrintTo(const Base64Case& c, std::ostream* os) { *os << testing::case_label(c.text); }

// 504 bytes of Japanese: long enough to be a candidate, a multiple of 4.
std::string japanese_run() {
  // Each repetition is 8 characters of 3 UTF-8 bytes, 24 bytes in all, so 21 repetitions reach
  // exactly 504 and the cut removes nothing. Every byte is 0x80 or above, so decoding must fail.
  std::string text;
  while (text.size() < 504) text += "画像を描きました";
  return text.substr(0, 504);
}
const std::string kJapaneseRun = japanese_run();

class Base64Test : public ::testing::TestWithParam<Base64Case> {};

// nullopt means the text is rejected: only the standard alphabet with exact padding and zero
// unused bits decodes.
TEST_P(Base64Test, DecodesOnlyCanonicalText) { EXPECT_EQ(base64_decode_strict(GetParam().text), GetParam().bytes); }

// In "QR==", Q is 16 and R is 17. The first byte takes 010000 and 01, giving 'A', and the 4 bits
// left, 0001, are not zero, so the text is refused. "QQ==" leaves 0000 and decodes to "A".
INSTANTIATE_TEST_SUITE_P(Cases, Base64Test,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"QUJD", "ABC"}, Base64Case{"QUI=", "AB"},
                                           Base64Case{"QQ==", "A"}, Base64Case{"+/+/", "\xFB\xFF\xBF"},
                                           Base64Case{"QUI", std::nullopt},    // padding left off
                                           Base64Case{"QQ=", std::nullopt},    // short padding
                                           Base64Case{"QR==", std::nullopt},   // unused bits set
                                           Base64Case{"QUJ=", std::nullopt},   // unused bits set
                                           Base64Case{"Q===", std::nullopt},   // too much padding
                                           Base64Case{"QQ==QQ==", std::nullopt},
                                           Base64Case{"QU-_", std::nullopt},   // URL alphabet
                                           Base64Case{"QUJD\n", std::nullopt}, Base64Case{"QU JD", std::nullopt},
                                           Base64Case{std::string("QU\0D", 4), std::nullopt},
                                           // Every byte from 0x80 up is outside the alphabet, whatever
                                           // the library makes of it.
                                           Base64Case{"\U0001F600", std::nullopt}, Base64Case{"éé", std::nullopt},
                                           Base64Case{"QUJDéé", std::nullopt}, Base64Case{"QUJD\x80\x80\xFF\xFF", std::nullopt},
                                           Base64Case{kJapaneseRun, std::nullopt}));

TEST(Codec, Base64RoundTrips) {
  // Sizes 0, 1, 2 and 1000 leave remainders 0, 1, 2 and 1 when divided by 3, so every padding form
  // is encoded and decoded back; 375 fills whole groups.
  for (const std::size_t size : {0u, 1u, 2u, 3u, 375u, 1000u}) {
    const auto bytes = testing::image_bytes(size, 7).substr(0, size);
    EXPECT_EQ(base64_decode_strict(base64_encode(bytes)), bytes) << size;
  }
}

class Sha256TextTest : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

TEST_P(Sha256TextTest, AcceptsExactly64AsciiHexDigits) { EXPECT_EQ(is_sha256_text(GetParam().first), GetParam().second); }

// A digest is exactly 64 bytes that are all hex digits, in either case. 62 'a' plus "é" is 64
// bytes yet fails on its non-ASCII bytes, and a "../" prefix fails as non-hex.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sha256TextTest,
    ::testing::Values(std::pair{std::string(64, 'a'), true}, std::pair{std::string(64, 'F'), true},
                      std::pair{std::string(63, 'a'), false}, std::pair{std::string(65, 'a'), false},
                      std::pair{std::string(63, 'a') + "g", false}, std::pair{std::string(62, 'a') + "é", false},
                      std::pair{"../" + std::string(61, 'a'), false}, std::pair{std::string(), false}));

TEST(ArtStore, WritesUnderTheDigestAndReadsBack) {
  TempDir dir;
  const auto bytes = testing::image_bytes(500, 1);
  // write_art returns the digest, which names the file "<digest>.png", and read_art gives the same
  // bytes back.
  const auto stored = write_art(dir.path(), bytes);
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored.value(), sha256_of(bytes));
  EXPECT_EQ(testing::read_file(dir.path() / (stored.value() + ".png")), bytes);
  EXPECT_EQ(read_art(dir.path(), stored.value()), bytes);
  // The same image again rewrites the same file; no temporary file is left.
  ASSERT_TRUE(write_art(dir.path(), bytes));
  // One entry after two writes: the second write replaced the file and left no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The image's event is committed to a synced record after the run answers, so
// the image's name must be on disk by then: its folder is flushed after the rename.
TEST(ArtStore, FlushesTheFileAndThenItsFolderHoldingTheName) {
  TempDir dir;
  const auto bytes = testing::image_bytes(500, 4);
  Flushes flushes{sha256_of(bytes) + ".png", {}};
  g_flushes = &flushes;
  const auto stored = write_art(dir.path(), bytes);
  g_flushes = nullptr;
  ASSERT_TRUE(stored) << stored.error();
  // canonical matches the resolved form that the /proc/self/fd link gives.
  const auto folder = std::filesystem::canonical(dir.path()).string();
  ASSERT_EQ(flushes.seen.size(), 2u) << ::testing::PrintToString(flushes.seen);
  // The first flush is of a hidden temporary file named "." plus the final name plus a further
  // ".", so its path starts with that prefix.
  EXPECT_EQ(flushes.seen[0].rfind(folder + "/." + flushes.awaited + ".", 0), 0u) << flushes.seen[0];
  EXPECT_EQ(flushes.seen[1], folder + " (holding it)");
}

TEST(ArtStore, FailedWriteLeavesNothingUnderAnyName) {
  TempDir dir;
  const auto bytes = testing::image_bytes(500, 2);
  // A directory in the way makes the final rename fail.
  std::filesystem::create_directories(dir.path() / (sha256_of(bytes) + ".png") / "x");
  const auto stored = write_art(dir.path(), bytes);
  ASSERT_FALSE(stored);
  // Only the blocking folder remains, so the temporary file was removed after the failed rename.
  // Writing into a missing folder fails as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_FALSE(write_art(dir.path() / "missing", bytes));
}

TEST(ArtStore, ReadsNothingForMalformedOrMissingNames) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "art");
  // 61 'a' after "../" makes a 64-character name that would reach the file outside the art folder,
  // so read_art must refuse it by its shape. A well-formed but missing name and a short name give
  // nothing as well.
  const std::string outside(61, 'a');
  testing::write_file(dir.path() / (outside + ".png"), "secret");
  EXPECT_EQ(read_art(dir.path() / "art", "../" + outside), std::nullopt);
  EXPECT_EQ(read_art(dir.path() / "art", std::string(64, 'a')), std::nullopt);
  EXPECT_EQ(read_art(dir.path() / "art", "abc"), std::nullopt);
}

struct OutcomeCase {
  GenerateOutcome outcome;
  std::string json;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  if (const auto* done = std::get_if<Generated>(&c.outcome)) {
    *os << "generated " << done->bytes << " bytes";
    return;
  }
  const auto& failed = std::get<NotGenerated>(c.outcome);
  *os << failed.kind << " said " << testing::case_label(failed.said) << " limit ";
  if (failed.limit_percent) {
    *os << *failed.limit_percent;
  } else {
    *os << "none";
  }
}

class OutcomeJsonTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeJsonTest, WritesKeysInOrderWithoutWhiteSpace) { EXPECT_EQ(outcome_json(GetParam().outcome), GetParam().json); }

const std::string kDigest(64, 'a');
// ok is written as the string "true" or "false". A whole-number limit prints as 97 and 12.5 as
// written, while a missing, NaN or infinite limit all become null.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutcomeJsonTest,
    ::testing::Values(
        OutcomeCase{Generated{kDigest, 1234}, R"({"ok":"true","sha256":")" + kDigest + R"(","bytes":1234})"},
        OutcomeCase{NotGenerated{"no-record", "", std::nullopt},
                    R"({"ok":"false","kind":"no-record","said":"","limit_percent":null})"},
        OutcomeCase{NotGenerated{"died", "x", 97.0}, R"({"ok":"false","kind":"died","said":"x","limit_percent":97})"},
        OutcomeCase{NotGenerated{"died", "", 12.5}, R"({"ok":"false","kind":"died","said":"","limit_percent":12.5})"},
        OutcomeCase{NotGenerated{"died", "", std::nan("")},
                    R"({"ok":"false","kind":"died","said":"","limit_percent":null})"},
        OutcomeCase{NotGenerated{"died", "", std::numeric_limits<double>::infinity()},
                    R"({"ok":"false","kind":"died","said":"","limit_percent":null})"}));

TEST(OutcomeJson, EscapedSaidReadsBackUnchanged) {
  const std::string said = "a \"quote\", a \\ and\na line feed, 申し訳";
  // Parsing the output back must give the said unchanged, including quote, backslash, line feed
  // and non-ASCII text, and 0.1 must read back as the same double.
  const auto parsed = Json::parse(outcome_json(NotGenerated{"refused", said, 0.1}));
  EXPECT_EQ(parsed.at("said"), said);
  EXPECT_EQ(parsed.at("limit_percent").get<double>(), 0.1);
}

}  // namespace
}  // namespace morv::art
