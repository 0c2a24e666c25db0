// What an install puts in place: only a program that starts here, made
// durable before it takes the executable's name.
#include "updater/tests/flow.hpp"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

// Each flush of this test program while a test asks: the file flushed, or the
// folder with the names it then held.
namespace {
struct Flushes {
  std::vector<std::string> seen;
};
Flushes* g_flushes = nullptr;
}  // namespace

extern "C" int fsync(int fd) {
  if (g_flushes != nullptr) {
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
    std::string entry = path.string();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      entry += " holding:";
      for (const auto& name : morv::updater::testing::names_in(path)) entry += " " + name;
    }
    g_flushes->seen.push_back(entry);
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace morv::updater {
namespace {

using testing::read_file;
using testing::UpdaterFlow;

TEST_F(UpdaterFlow, FlushesTheProgramBeforeItsRenameAndTheFolderAfter) {
  const auto package = testing::sound_program();
  offer(package, keys->sign(package));
  Updater updater(settings());
  const auto rid = checked_rid(updater);
  Flushes flushes;
  g_flushes = &flushes;
  const auto installed = updater.download_and_install(rid);
  g_flushes = nullptr;
  ASSERT_TRUE(installed.ok()) << installed.error();
  const auto folder = std::filesystem::canonical(app_dir.path()).string();
  ASSERT_EQ(flushes.seen.size(), 2u) << ::testing::PrintToString(flushes.seen);
  // Still under its staged name, so before the rename.
  EXPECT_EQ(flushes.seen[0].rfind(folder + "/.morvelta.update-", 0), 0u) << flushes.seen[0];
  EXPECT_EQ(flushes.seen[1], folder + " holding: .morvelta.previous morvelta");
}

// The processes this test program started that are still there, ended or not.
std::vector<std::string> children() {
  const std::string self = std::to_string(getpid());
  std::vector<std::string> found;
  for (auto& entry : std::filesystem::directory_iterator("/proc")) {
    const auto stat = read_file(entry.path() / "stat");
    const auto end = stat.rfind(')');
    if (end == std::string::npos) continue;
    // "pid (comm) state ppid …"
    const auto ppid_at = stat.find(' ', end + 2);
    if (ppid_at != std::string::npos && stat.compare(ppid_at + 1, self.size() + 1, self + " ") == 0) {
      found.push_back(entry.path().filename());
    }
  }
  return found;
}

std::string payload(const char* path) { return read_file(path); }

struct StartCase {
  const char* name;
  std::string (*package)();
  const char* says;  // why it is refused; null when it is installed
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class UpdaterStarts : public UpdaterFlow, public ::testing::WithParamInterface<StartCase> {};

// Every package here is signed, and its header is that of a program of this
// machine; only starting it shows whether it can run.
TEST_P(UpdaterStarts, OnlyAProgramThatStartsIsInstalled) {
  const auto package = GetParam().package();
  offer(package, keys->sign(package));
  auto chosen = settings();
  chosen.self_check_limit = std::chrono::milliseconds(2000);
  Updater updater(chosen);
  const auto installed = updater.download_and_install(checked_rid(updater));
  if (GetParam().says == nullptr) {
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_TRUE(read_file(program) == package);
    EXPECT_EQ(read_file(previous_executable(program)), testing::kOldProgram);
    return;
  }
  ASSERT_FALSE(installed.ok()) << "installed";
  EXPECT_NE(installed.error().find("更新はこの機械で起動できない"), std::string::npos) << installed.error();
  EXPECT_NE(installed.error().find(GetParam().says), std::string::npos) << installed.error();
  expect_untouched();
  EXPECT_EQ(children(), std::vector<std::string>{}) << "the tried program was left running or unreaped";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdaterStarts,
    ::testing::Values(
        StartCase{"CrashesAtStart", [] { return payload(MORV_PAYLOAD_CRASHES); }, "シグナル 11"},
        StartCase{"SharedLibraryWithoutInterpreter", [] { return payload(MORV_PAYLOAD_LIBRARY); }, "シグナル"},
        StartCase{"Hangs", [] { return payload(MORV_PAYLOAD_HANGS); }, "2000 ミリ秒たっても終わらない"},
        StartCase{"AnswersNothing", [] { return payload(MORV_PAYLOAD_SILENT); }, "答えない"},
        StartCase{"StopsWhatStartedIt", [] { return payload(MORV_PAYLOAD_STOPS_KEEPER); }, "答えない"},
        // What a child it left says after its end is no answer of its own.
        StartCase{"ItsLeftoverAnswersLate", [] { return payload(MORV_PAYLOAD_LATE_ANSWER); }, "答えない"},
        // The kernel refuses a program table whose entries have no size.
        StartCase{"KernelRefuses",
                  [] { return testing::with_byte(testing::with_byte(testing::sound_program(), 54, 0), 55, 0); },
                  "Exec format error"},
        StartCase{"Sound", [] { return testing::sound_program(); }, nullptr}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace morv::updater
