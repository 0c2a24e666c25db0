// The three art command bodies, run against the stand-in agent.
#include "host/commands/art.hpp"

#include "art/art_store.hpp"
#include "art/codec.hpp"
#include "art/tests/fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace morv::commands {
namespace {

using art::testing::ScopedEnv;
using art::testing::TempDir;

// What coreutils says the file's digest is.
std::string sha256sum(const std::filesystem::path& file) {
  // The path is wrapped in single quotes so the shell takes it as one word.
  const std::string command = "sha256sum '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  char buf[128] = {};
  // Reads only the first 64 characters, the length of a SHA-256 hex digest, and drops the filename
  // that follows. If popen fails, the empty answer matches no digest.
  const std::size_t n = std::fread(buf, 1, 64, pipe);
  ::pclose(pipe);
  return std::string(buf, n);
}

// Splits the args file in the dump folder at NUL bytes. Text after the last NUL is not returned.
std::vector<std::string> dumped_args(const std::filesystem::path& dump) {
  const std::string text = art::testing::read_file(dump / "args");
  std::vector<std::string> items;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\0', from)) != std::string::npos; from = at + 1) {
    items.push_back(text.substr(from, at - from));
  }
  return items;
}

class ArtCommandsTest : public ::testing::Test {
 protected:
  // emplace replaces any scenario already set, so only the last request's scenario is in force.
  // The prompt contains the mark, and no model is given.
  GenerateArgs request(std::string scenario, std::vector<std::string> refs = {}) {
    scenario_.emplace("MORV_CODEX_SCENARIO", std::move(scenario));
    return GenerateArgs{"Draw panel p1-1 with the image_gen tool. " + mark, mark, std::nullopt, std::move(refs)};
  }
  // Writes image bytes into the art folder and returns the name they are stored under. On failure
  // the test fails and the name is empty.
  std::string store(unsigned seed) {
    std::filesystem::create_directories(paths.art_dir);
    const auto stored = art::write_art(paths.art_dir, art::testing::image_bytes(400, seed));
    EXPECT_TRUE(stored);
    return stored ? stored.value() : std::string();
  }

  // The temporary folders come first because the variables and paths below are built from them.
  TempDir home, data, dump;
  ScopedEnv codex_home{"CODEX_HOME", home.path().string()};
  ScopedEnv dump_dir{"MORV_CODEX_DUMP", dump.path().string()};
  std::optional<ScopedEnv> scenario_;
  // The art folder lives under data, and the sessions and work folders live under home.
  ArtPaths paths{data.path() / "art", home.path() / "sessions", home.path() / "morvelta-work"};
  const std::string mark = "morvelta-p1-1-0a1b2c3d";
};

struct ScenarioCase {
  std::string scenario;
  Json expected;  // the failure outcome; null when an image is expected
};
void PrintTo(const ScenarioCase& c, std::ostream* os) { *os << c.scenario; }

class ScenarioTest : public ArtCommandsTest, public ::testing::WithParamInterface<ScenarioCase> {};

// A reference image is stored first. A failing scenario must answer exactly the expected outcome
// and leave the reference as the only file. A successful one must store a new PNG whose name,
// recomputed digest, size and data URL all agree.
TEST_P(ScenarioTest, AnswersTheOutcomeAndStoresTheImageUnderItsDigest) {
  const std::string ref = store(9);
  const auto answer = art_generate(request(GetParam().scenario, {ref}), paths);
  ASSERT_TRUE(answer) << answer.error().value;
  const Json outcome = Json::parse(answer.value().text);
  if (!GetParam().expected.is_null()) {
    EXPECT_EQ(outcome, GetParam().expected);
    // Nothing was stored beside the reference.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(paths.art_dir), {}), 1);
    return;
  }
  ASSERT_EQ(outcome.at("ok"), "true") << outcome;
  const std::string sha = outcome.at("sha256");
  EXPECT_NE(sha, ref);
  const auto file = paths.art_dir / (sha + ".png");
  EXPECT_EQ(sha256sum(file), sha);
  EXPECT_EQ(art::testing::read_file(file).substr(0, 8), "\x89PNG\r\n\x1a\n");  // the stand-in draws PNGs
  EXPECT_EQ(outcome.at("bytes"), std::filesystem::file_size(file));
  const auto read = art_read(sha, paths);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value(), "data:image/png;base64," + art::base64_encode(art::testing::read_file(file)));
}

// Builds the expected failure outcome. ok is the string "false", and limit_percent is null unless
// a number is given.
Json failed(const std::string& kind, const std::string& said, Json limit = nullptr) {
  return Json{{"ok", "false"}, {"kind", kind}, {"said", said}, {"limit_percent", std::move(limit)}};
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScenarioTest,
    ::testing::Values(
        ScenarioCase{"image-result", nullptr}, ScenarioCase{"image-data-url", nullptr},
        ScenarioCase{"image-exit-1", nullptr}, ScenarioCase{"flood", nullptr}, ScenarioCase{"echo-ref", nullptr},
        ScenarioCase{"refusal", failed("refused", "申し訳ありませんが、このご依頼の画像はお作りできません。")},
        ScenarioCase{"assistant", failed("died", "I sketched the layout in words instead of drawing it.")},
        ScenarioCase{"rate-limit", failed("died", "You have reached your usage limit for now.", 97)},
        ScenarioCase{"no-record", failed("no-record", "")},
        ScenarioCase{"crash", failed("died", "thread 'main' panicked at stand-in: crashed on purpose\n")},
        ScenarioCase{"signal", failed("died", "stand-in codex: about to be killed\n")},
        ScenarioCase{"bad-utf8", failed("died", "bad bytes: \uFFFD\uFFFD\n")},
        ScenarioCase{"stale", failed("no-record", "")}, ScenarioCase{"echo-ref-only", failed("died", "")},
        ScenarioCase{"text-result", failed("died", "")}, ScenarioCase{"noise-result", failed("died", "")},
        ScenarioCase{"image-then-text", nullptr}),
    [](const ::testing::TestParamInfo<ScenarioCase>& c) {
      // GoogleTest names may only contain letters, digits and underscores, so dashes become
      // underscores.
      std::string name = c.param.scenario;
      for (char& ch : name) ch = ch == '-' ? '_' : ch;
      return name;
    });

// Generating the same image twice gives the identical outcome, digest included.
TEST_F(ArtCommandsTest, SameImageTwiceGivesTheSameDigest) {
  const auto first = art_generate(request("image-result"), paths);
  const auto second = art_generate(request("image-result"), paths);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.value(), second.value());
}

// The refs are a path-escaping text, a 64-character name with no file, and the stored name twice.
// Only the stored image reaches the command line, once per occurrence, and each one follows its
// own -i.
TEST_F(ArtCommandsTest, PassesOnlyStoredImagesAsReferencesAndTheModelWhenGiven) {
  const std::string stored = store(1);
  auto args = request("image-result", {"../../etc/passwd", std::string(64, 'b'), stored, stored});
  ASSERT_TRUE(art_generate(args, paths));
  const std::string path = (paths.art_dir / (stored + ".png")).string();
  EXPECT_EQ(dumped_args(dump.path()), (std::vector<std::string>{"exec", "--sandbox", "workspace-write",
                                                                 "--skip-git-repo-check", "-i", path, "-i", path, "-"}));
  for (const std::optional<std::string>& model : {std::optional<std::string>(), std::optional<std::string>("gpt-test")}) {
    args = request("image-result");
    args.model = model;
    ASSERT_TRUE(art_generate(args, paths));
    const auto argv = dumped_args(dump.path());
    EXPECT_EQ(std::find(argv.begin(), argv.end(), "-m") != argv.end(), model.has_value());
    // The 5 items are exec, the two sandbox words, --skip-git-repo-check and "-". A model adds -m
    // and its name.
    EXPECT_EQ(argv.size(), model ? 7u : 5u);
  }
}

// Arguments of the wrong type never get here: the command table rejects them.
TEST_F(ArtCommandsTest, RejectsBadArgumentsWithATextAndRunsNothing) {
  // An empty mark, and a model that begins with a dash, are both refused with a text. The missing
  // args file shows that nothing was run.
  auto no_mark = request("image-result");
  no_mark.mark = "";
  auto option_as_model = request("image-result");
  option_as_model.model = "-c";
  for (const auto& args : {no_mark, option_as_model}) {
    const auto answer = art_generate(args, paths);
    ASSERT_FALSE(answer) << args.mark << " " << args.model.value_or("");
    EXPECT_TRUE(answer.error().value.is_string());
  }
  EXPECT_FALSE(std::filesystem::exists(dump.path() / "args"));
}

// Only the name is checked, not the contents: a GIF under a valid 64-character name is still
// answered as PNG data. A name that is too short, has a non-hex character, is too long, is absent
// or climbs out of the folder gives null, not an error.
TEST_F(ArtCommandsTest, ReadAnswersNullUnlessGivenTheDigestOfAStoredImage) {
  std::filesystem::create_directories(paths.art_dir);
  art::testing::write_file(paths.art_dir / (std::string(64, 'c') + ".png"), "GIF89a not a png");
  EXPECT_EQ(art_read(std::string(64, 'c'), paths).value(),
            "data:image/png;base64," + art::base64_encode("GIF89a not a png"));
  for (const std::string& text : {std::string("abc"), std::string(63, 'c') + "g", std::string(65, 'c'),
                                  std::string(64, 'd'), std::string("../") + std::string(61, 'c')}) {
    const auto answer = art_read(text, paths);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer.value().is_null()) << text;
  }
}

// A link under an image's name could hand any file of the author's to the page
// or to the agent; the art folder is read without following links.
TEST_F(ArtCommandsTest, LinksInTheArtFolderAreNeitherReadNorHandedToTheAgent) {
  // Three links are tried: one to an outside text file, one to an outside image whose digest
  // matches its name, and one to a real stored image. All three are refused, and only the real
  // file is passed on.
  const std::string stored = store(2);
  const auto outside = data.path() / "outside";
  art::testing::write_file(outside / "hostname", "my-machine\n");
  const auto image = art::testing::image_bytes(400, 3);
  art::testing::write_file(outside / "image.png", image);
  const std::string to_text(64, 'e'), to_image = art::sha256_of(image), to_stored(64, 'f');
  std::filesystem::create_symlink(outside / "hostname", paths.art_dir / (to_text + ".png"));
  std::filesystem::create_symlink(outside / "image.png", paths.art_dir / (to_image + ".png"));
  std::filesystem::create_symlink(paths.art_dir / (stored + ".png"), paths.art_dir / (to_stored + ".png"));
  for (const auto& linked : {to_text, to_image, to_stored}) {
    const auto answer = art_read(linked, paths);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer.value().is_null()) << answer.value();
  }
  ASSERT_TRUE(art_generate(request("image-result", {to_text, to_image, stored, to_stored}), paths));
  const std::string kept = (paths.art_dir / (stored + ".png")).string();
  EXPECT_EQ(dumped_args(dump.path()),
            (std::vector<std::string>{"exec", "--sandbox", "workspace-write", "--skip-git-repo-check", "-i", kept, "-"}));
}

// With the agent on PATH the probe says true. With an empty PATH it says false, and generate
// answers the unavailable outcome.
TEST_F(ArtCommandsTest, AvailableFollowsTheProbe) {
  EXPECT_EQ(art_available().value(), true);
  TempDir empty;
  ScopedEnv path("PATH", empty.path().string());
  EXPECT_EQ(art_available().value(), false);
  const auto answer = art_generate(request("image-result"), paths);
  ASSERT_TRUE(answer);
  EXPECT_EQ(Json::parse(answer.value().text), failed("unavailable", ""));
}

// A probe that runs out of time is no answer: null, so that the studio asks
// again, and the next probe answers.
TEST_F(ArtCommandsTest, AvailableIsNullWhenTheProbeRunsOutOfTime) {
  // This scenario makes the first version probe run out of time. The null answer is not kept,
  // because two starts are recorded: the second probe really ran.
  ScopedEnv late("MORV_CODEX_SCENARIO", "version-late-once");
  const auto first = art_available();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.value(), nullptr);
  EXPECT_EQ(art_available().value(), true);
  const std::string starts = art::testing::read_file(dump.path() / "version-starts");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), '\n'), 2);
}

}  // namespace
}  // namespace morv::commands
