// The whole update against a local server: check, download with progress,
// signature checks before anything is installed, and the failures.
#include "updater/tests/flow.hpp"

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace morv::updater {
namespace {

using morv::testing::TempDir;
using testing::Answer;
using testing::KeyPair;
using testing::kEndpoint;
using testing::kOldProgram;
using testing::kPackagePath;
using testing::own_elf_header;
using testing::package_bytes;
using testing::read_file;
using testing::sound_program;
using testing::UpdaterFlow;
using testing::with_byte;

TEST_F(UpdaterFlow, NoContentMeansNoUpdate) {
  server.answer(kEndpoint, Answer{204, "", true});
  Updater updater(settings());
  auto answer = updater.check(20000);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_TRUE(answer.value().is_null());
  EXPECT_EQ(server.requested_paths(), std::vector<std::string>{kEndpoint});
}

TEST_F(UpdaterFlow, AFoundUpdateIsDescribedAndKeptForTheInstall) {
  offer(package_bytes(10), keys->sign(package_bytes(10)));
  Updater updater(settings());
  auto answer = updater.check(20000);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer.value(), (Json{{"rid", 1},
                                  {"version", "0.2.0"},
                                  {"currentVersion", "0.1.2"},
                                  {"date", "2026-12-01T09:00:00Z"},
                                  {"body", "吹き出しが速くなった"}}));
}

TEST_F(UpdaterFlow, InstallReplacesTheProgramAndReportsProgress) {
  auto package = sound_program(200000);
  offer(package, keys->sign(package));
  Updater updater(settings());
  auto installed = updater.download_and_install(checked_rid(updater));
  ASSERT_TRUE(installed.ok()) << installed.error();

  EXPECT_EQ(read_file(program), package);
  struct stat info {};
  stat(program.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_EQ(read_file(previous_executable(program)), kOldProgram) << "kept until the new one has started";

  auto events = updater.take_events();
  ASSERT_EQ(events.size(), 3u) << events;  // neighbouring progress is summed
  EXPECT_EQ(events[0], (Json{{"event", "Started"}, {"contentLength", package.size()}}));
  EXPECT_EQ(events[1], (Json{{"event", "Progress"}, {"chunkLength", package.size()}}));
  EXPECT_EQ(events[2], (Json{{"event", "Finished"}}));
  EXPECT_EQ(updater.take_events(), Json::array());
}

TEST_F(UpdaterFlow, ProgressArrivesWhileTheDownloadRuns) {
  auto package = sound_program(300000);
  offer(package, keys->sign(package), Answer{200, "", false});
  Updater updater(settings());
  auto rid = checked_rid(updater);
  std::vector<Json> seen;
  std::atomic<bool> done{false};
  std::thread install([&] {
    EXPECT_TRUE(updater.download_and_install(rid).ok());
    done = true;
  });
  while (!done) {
    for (auto& event : updater.take_events()) seen.push_back(event);
  }
  install.join();
  for (auto& event : updater.take_events()) seen.push_back(event);

  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), (Json{{"event", "Started"}})) << "no length was announced";
  EXPECT_EQ(seen.back(), (Json{{"event", "Finished"}}));
  std::uint64_t sum = 0;
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i]["event"], "Progress");
    sum += seen[i]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(sum, package.size());
}

struct Refusal {
  const char* name;
  const char* says;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class UpdaterRefusals : public UpdaterFlow, public ::testing::WithParamInterface<Refusal> {
 protected:
  std::string signature_for(const std::string& package) {
    std::string name = GetParam().name;
    if (name == "OtherContent") return keys->sign(package + "x");
    if (name == "OtherKey") return KeyPair(keys_dir.path(), "stranger").sign(package);
    if (name == "Legacy") return keys->sign(package, "morvelta 0.2.0 linux-x86_64", true);
    if (name == "EditedComment") return edited_comment(package);
    if (name == "NotBase64") return "%%%";
    return keys->sign(package);
  }

  // Signed packages that are no program of this machine, byte for byte what a
  // release would carry: a script, a cut header, an ELF of another kind.
  static std::string package_for(const std::string& name) {
    if (name == "EmptyPackage") return {};
    if (name == "TextFile") return "#!/bin/sh\necho new\n";
    if (name == "CutHeader") return own_elf_header().substr(0, 12);
    if (name == "OtherMachine") return with_byte(package_bytes(5000), 18, 183);  // e_machine: AArch64
    if (name == "OtherClass") return with_byte(package_bytes(5000), 4, 1);       // 32-bit
    if (name == "OtherByteOrder") return with_byte(package_bytes(5000), 5, 2);   // big-endian
    if (name == "NotAProgram") return with_byte(package_bytes(5000), 16, 1);     // e_type: relocatable
    return package_bytes(5000);
  }

  // A release of 0.1.1 whose trusted comment was changed to 0.2.0 after signing.
  std::string edited_comment(const std::string& package) {
    auto base64_signature = keys->sign(package, "morvelta 0.1.1 linux-x86_64");
    std::vector<unsigned char> raw(base64_signature.size());
    std::size_t length = 0;
    sodium_base642bin(raw.data(), raw.size(), base64_signature.data(), base64_signature.size(), nullptr, &length,
                      nullptr, sodium_base64_VARIANT_ORIGINAL);
    std::string text(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
    auto at = text.find("morvelta 0.1.1");
    text.replace(at, 14, "morvelta 0.2.0");
    return testing::base64(text);
  }
};

TEST_P(UpdaterRefusals, InstallNothing) {
  std::string name = GetParam().name;
  auto package = package_for(name);
  Answer package_answer{};
  if (name == "MissingPackage") package_answer = Answer{404, "gone", true};
  offer(package, signature_for(package), package_answer);
  auto chosen = settings();
  if (name == "TooBig") chosen.max_package_bytes = 4096;
  Updater updater(chosen);

  auto installed = updater.download_and_install(checked_rid(updater));
  ASSERT_FALSE(installed.ok());
  auto why = installed.error();
  EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
  expect_untouched();
}

INSTANTIATE_TEST_SUITE_P(Table, UpdaterRefusals,
                         ::testing::Values(Refusal{"OtherContent", "署名が合わない"},
                                           Refusal{"OtherKey", "別の鍵で署名されている"},
                                           Refusal{"EditedComment", "信頼済みコメントの署名が合わない"},
                                           Refusal{"Legacy", "旧式の署名"},
                                           Refusal{"NotBase64", "Base64"},
                                           Refusal{"MissingPackage", "HTTP 404"},
                                           Refusal{"EmptyPackage", "空"},
                                           Refusal{"TooBig", "大きすぎる"},
                                           Refusal{"TextFile", "ELF でない"},
                                           Refusal{"CutHeader", "ELF でない"},
                                           Refusal{"OtherMachine", "別の機種"},
                                           Refusal{"OtherClass", "ビット数"},
                                           Refusal{"OtherByteOrder", "バイト順"},
                                           Refusal{"NotAProgram", "実行ファイルでない"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct Replay {
  const char* name;
  const char* comment;  // what the release key really signed
  const char* offered;  // the version the manifest claims
};
void PrintTo(const Replay& c, std::ostream* os) { *os << c.name; }

class UpdaterReplays : public UpdaterFlow, public ::testing::WithParamInterface<Replay> {};

// Every signature here is genuine; only what its trusted comment names differs
// from the offer. Nothing is downloaded, nothing installed.
TEST_P(UpdaterReplays, AreRefusedBeforeTheDownload) {
  const std::string older = "#!/bin/sh\necho 0.1.1\n";
  offer(older, keys->sign(older, GetParam().comment), {}, GetParam().offered);
  Updater updater(settings());
  auto installed = updater.download_and_install(checked_rid(updater));
  ASSERT_FALSE(installed.ok());
  auto why = installed.error();
  EXPECT_NE(why.find("信頼済みコメント"), std::string::npos) << why;
  EXPECT_FALSE(package_requested());
  expect_untouched();
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdaterReplays,
    ::testing::Values(Replay{"OlderReleaseOfferedAsNewer", "morvelta 0.1.1 linux-x86_64", "9.9.9"},
                      Replay{"RunningReleaseOfferedAsNewer", "morvelta 0.1.2 linux-x86_64", "0.2.0"},
                      Replay{"OtherProgram", "otherapp 0.2.0 linux-x86_64", "0.2.0"},
                      Replay{"OtherMachine", "morvelta 0.2.0 linux-aarch64", "0.2.0"},
                      Replay{"FreeText", "morvelta release", "0.2.0"},
                      Replay{"LooseForm", "morvelta v0.2.0 linux-x86_64", "0.2.0"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(UpdaterFlow, ARedirectOnThisMachineIsFollowed) {
  auto package = sound_program();
  offer(package, keys->sign(package));
  server.redirect(kPackagePath, server.url("/packages/moved"));
  server.answer("/packages/moved", Answer{200, package, true});
  Updater updater(settings());
  auto installed = updater.download_and_install(checked_rid(updater));
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(read_file(program), package);
}

struct Address {
  const char* name;
  const char* url;  // "PORT" stands for the test server's port
  bool redirect;    // reached through a redirect of the package address, else offered directly
  const char* says;
};
void PrintTo(const Address& c, std::ostream* os) { *os << c.name; }

class UpdaterAddresses : public UpdaterFlow, public ::testing::WithParamInterface<Address> {};

TEST_P(UpdaterAddresses, AreRefusedAsParsed) {
  std::string url = GetParam().url;
  if (auto at = url.find("PORT"); at != std::string::npos) {
    url.replace(at, 4, server.url("").substr(std::string("http://127.0.0.1:").size()));
  }
  auto package = package_bytes(10);
  if (GetParam().redirect) {
    offer(package, keys->sign(package));
    server.redirect(kPackagePath, url);
  } else {
    Json manifest{{"version", "0.2.0"}, {"url", url}, {"signature", keys->sign(package)}};
    server.answer(kEndpoint, Answer{200, manifest.dump(), true});
  }
  Updater updater(settings());
  auto installed = updater.download_and_install(checked_rid(updater));
  ASSERT_FALSE(installed.ok());
  auto why = installed.error();
  EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
  expect_untouched();
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdaterAddresses,
    ::testing::Values(
        Address{"PlainHttpElsewhere", "http://updates.example/morvelta", false, "HTTPS でない"},
        Address{"UserInfoBeforeTheRealHost", "http://127.0.0.1:PORT@updates.example/morvelta", false, "利用者情報"},
        Address{"RedirectToPlainHttpElsewhere", "http://updates.example/morvelta", true, "HTTPS でない"},
        Address{"RedirectWithUserInfo", "http://127.0.0.1:PORT@updates.example/morvelta", true, "利用者情報"},
        Address{"RedirectToAFile", "file:///etc/hostname", true, "HTTPS でない"},
        Address{"RedirectLoop", "http://127.0.0.1:PORT/packages/morvelta-0.2.0", true, "転送が多すぎる"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A process killed in the middle of a download leaves its staged file; the
// next updater removes it and nothing else.
TEST_F(UpdaterFlow, AnInterruptedDownloadLeavesNothingAfterTheNextStart) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto staged = StagedFile::beside(program);
    if (staged) (void)staged.value()->write(std::vector<std::uint8_t>(4096, 7));
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::size_t files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(app_dir.path())) ++files;
  ASSERT_EQ(files, 2u) << "the killed download left no file";

  TempDir elsewhere;
  testing::write_file(elsewhere.path() / "kept", "kept");
  std::filesystem::create_symlink(elsewhere.path() / "kept", app_dir.path() / ".morvelta.update-L1nk00");
  const std::vector<std::string> unrelated{".morvelta.update-toolong", ".other.update-Ab3xYz", "morvelta.update-Ab3xYz",
                                           ".morvelta.update-Ab_xYz", "notes.txt"};
  for (const auto& name : unrelated) testing::write_file(app_dir.path() / name, "mine");
  std::filesystem::create_directory(app_dir.path() / ".morvelta.update-D1r000");

  Updater updater(settings());
  std::vector<std::string> left;
  for (auto& entry : std::filesystem::directory_iterator(app_dir.path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = unrelated;
  expected.insert(expected.end(), {"morvelta", ".morvelta.update-D1r000"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(read_file(program), kOldProgram);
  EXPECT_EQ(read_file(elsewhere.path() / "kept"), "kept");
}

TEST_F(UpdaterFlow, AnUnknownHandleIsRefused) {
  Updater updater(settings());
  auto installed = updater.download_and_install(7);
  ASSERT_FALSE(installed.ok());
  EXPECT_NE(installed.error().find("見つかっていない"), std::string::npos);
  expect_untouched();
}

TEST_F(UpdaterFlow, AServerThatIsDownIsAClearCheckFailure) {
  auto chosen = settings();
  chosen.endpoint = "http://127.0.0.1:" + std::to_string(testing::closed_port()) + "/api/app/update/{{target}}";
  Updater updater(chosen);
  auto answer = updater.check(20000);
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().find("繋がらない"), std::string::npos) << answer.error();
}

TEST_F(UpdaterFlow, AServerErrorIsACheckFailure) {
  server.answer(kEndpoint, Answer{500, "oops", true});
  Updater updater(settings());
  auto answer = updater.check(20000);
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().find("HTTP 500"), std::string::npos) << answer.error();
}

TEST_F(UpdaterFlow, ACheckThatFindsNothingForgetsTheEarlierUpdate) {
  offer(package_bytes(10), keys->sign(package_bytes(10)));
  Updater updater(settings());
  auto rid = checked_rid(updater);
  server.answer(kEndpoint, Answer{204, "", true});
  ASSERT_TRUE(updater.check(20000).ok());
  EXPECT_FALSE(updater.download_and_install(rid).ok());
  expect_untouched();
}

TEST_F(UpdaterFlow, RestartAsksTheApplicationToRunTheInstalledProgram) {
  std::vector<std::filesystem::path> asked;
  auto chosen = settings();
  chosen.restart = [&](const std::filesystem::path& path) -> Result<void, std::string> {
    asked.push_back(path);
    if (asked.size() == 1) return {};
    return std::string("the loop is gone");
  };
  Updater updater(chosen);
  auto answer = updater.restart();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_TRUE(answer.value().is_null());
  EXPECT_EQ(asked, std::vector<std::filesystem::path>{program});

  answer = updater.restart();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "再起動できない: the loop is gone");
}

// The page is told while it still can: the application is not ended for a
// program that cannot be run.
TEST_F(UpdaterFlow, RestartIntoAProgramThatCannotRunIsRefusedAtOnce) {
  bool asked = false;
  auto chosen = settings();
  chosen.restart = [&](const std::filesystem::path&) {
    asked = true;
    return Result<void, std::string>();
  };
  chmod(program.c_str(), 0644);
  Updater updater(chosen);
  auto answer = updater.restart();
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().find(program.string()), std::string::npos);
  EXPECT_FALSE(asked);
}

// The real restart, in a child process: after an install it runs the new
// program from the path, not the replaced file this process was started from.
TEST_F(UpdaterFlow, RestartAfterAnInstallRunsTheNewProgram) {
  auto marker = app_dir.path().parent_path() / (app_dir.path().filename().string() + ".marker");
  auto package = sound_program();
  offer(package, keys->sign(package));
  Updater updater(settings());
  ASSERT_TRUE(updater.download_and_install(checked_rid(updater)).ok());

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("MORV_UPDATE_MARKER", marker.c_str(), 1);
    exec_program(program);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file(marker), "new\n");
  std::filesystem::remove(marker);

  // The new program has started: its updater lets the previous one go.
  ASSERT_TRUE(std::filesystem::exists(previous_executable(program)));
  Updater started(settings());
  EXPECT_FALSE(std::filesystem::exists(previous_executable(program)));
  EXPECT_FALSE(started.restored());
  EXPECT_TRUE(read_file(program) == package);
}

// An installed program that cannot be run when the restart comes (it passed
// its self-check, but the file or the machine changed since): the restart puts
// the previous program back and runs it, so there is always a program to
// start, and that program tells the author once.
TEST_F(UpdaterFlow, AFailedExecAfterRestartPutsThePreviousProgramBackAndSaysSo) {
  auto marker = app_dir.path().parent_path() / (app_dir.path().filename().string() + ".marker");
  const std::string old_program = "#!/bin/sh\necho old > '" + marker.string() + "'\n";
  testing::write_file(previous_executable(program), old_program);
  chmod(previous_executable(program).c_str(), 0755);
  testing::write_file(program, with_byte(with_byte(sound_program(), 54, 0), 55, 0));  // e_phentsize 0

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    exec_program(program);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file(marker), "old\n");
  std::filesystem::remove(marker);
  EXPECT_TRUE(read_file(program) == old_program) << "the previous program is not back in place";
  EXPECT_FALSE(std::filesystem::exists(previous_executable(program)));
  struct stat info {};
  stat(program.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0755u);

  Updater started(settings());
  EXPECT_TRUE(started.restored());
  EXPECT_EQ(testing::names_in(app_dir.path()), std::vector<std::string>{"morvelta"});
  Updater next(settings());
  EXPECT_FALSE(next.restored()) << "told on every start";
}

TEST(Restart, AProgramThatCannotRunSaysWhy) {
  EXPECT_EQ(exec_program("/nonexistent/morvelta"), std::strerror(ENOENT));
}

}  // namespace
}  // namespace morv::updater
