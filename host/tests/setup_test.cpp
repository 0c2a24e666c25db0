// The set-up hook on real directories: places, modes, the store and the records.
#include "host/setup.hpp"

#include "host/tests/support.hpp"
#include "host/texts.hpp"
#include "store/sqlite_event_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

namespace morv {
namespace {

namespace fs = std::filesystem;

// user_version and the names of the tables, read without writing.
std::string schema_of(const fs::path& path) {
  // The database is opened read-only so that reading its schema never creates the file or changes
  // its version. The refusal test depends on this when it compares the schema before and after the
  // set-up.
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string out;
  // The version row becomes "v" plus the number and is sorted together with the table names. A
  // database holding table t at version 2 therefore reads "t;v2;".
  sqlite3_exec(
      db, "SELECT 'v' || user_version FROM pragma_user_version UNION ALL SELECT name FROM sqlite_master ORDER BY 1",
      [](void* text, int, char** values, char**) {
        *static_cast<std::string*>(text) += std::string(values[0]) + ";";
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

unsigned mode_of(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  // Only the permission bits are kept, so a directory private to its owner compares as 0700
  // whatever its file-type bits are.
  return info.st_mode & 0777;
}

class Setup : public ::testing::Test {
 protected:
  // The data base is always dir/share. The home is chosen by each test, and nullopt stands for a
  // user with no home.
  PathResolver resolver(std::optional<fs::path> home) const {
    auto base = dir.path() / "share";
    return PathResolver{[base] { return std::optional<fs::path>(base); }, [home] { return home; }};
  }
  // This is where run_setup puts the data for the default identifier: the base joined with the
  // identifier.
  fs::path data_dir() const { return dir.path() / "share" / "app.morvelta.desktop"; }

  testing::TempDir dir;
};

TEST_F(Setup, FreshStartMakesThePlacesAndOpensTheStore) {
  auto home = dir.path() / "home";
  auto prepared = run_setup("app.morvelta.desktop", resolver(home));
  ASSERT_TRUE(prepared) << prepared.error();
  // The window opens its view, and the host its state, on the places the set-up made.
  const AppPlaces& places = prepared.value().places;
  EXPECT_EQ(places.data_dir, data_dir());
  EXPECT_EQ(places.store_path, data_dir() / "events.sqlite3");
  EXPECT_EQ(places.art.art_dir, data_dir() / "art");
  // The agent's sessions and work folders lie under the home's .codex folder, not under the data
  // directory.
  EXPECT_EQ(places.art.sessions_dir, home / ".codex" / "sessions");
  EXPECT_EQ(places.art.work_dir, home / ".codex" / "morvelta-work");

  EXPECT_TRUE(fs::is_directory(data_dir()));
  // The set-up makes the data directory private to its owner.
  EXPECT_EQ(mode_of(data_dir()), 0700u);
  EXPECT_TRUE(fs::is_regular_file(data_dir() / "events.sqlite3"));
  EXPECT_TRUE(fs::is_directory(data_dir() / "art"));
  // The store answers a query, so the set-up opened it as well as creating the file.
  EXPECT_TRUE(prepared.value().store.list_work_ids().ok());
  // The agent's own folders are left for the agent run to meet.
  EXPECT_FALSE(fs::exists(home));
}

TEST_F(Setup, SecondStartKeepsWhatIsThere) {
  auto first = run_setup("app.morvelta.desktop", resolver(std::nullopt));
  ASSERT_TRUE(first.ok());
  // One event and one art file are written before the second run. A second run that recreated the
  // store or cleared the art folder would lose them, and the checks below would fail.
  ASSERT_TRUE(first.value().store.append({EventRecord{.id = "e1", .work_id = "w1", .context = "check", .type = "t",
                                                      .schema_version = 1, .at = "2026-12-16T10:00:00.000Z",
                                                      .causation_id = std::nullopt, .actor = Actor::user(),
                                                      .payload = Json(1)}}));
  std::ofstream(data_dir() / "art" / "kept.png") << "png";

  auto again = run_setup("app.morvelta.desktop", resolver(std::nullopt));
  ASSERT_TRUE(again.ok());
  auto events = again.value().store.load("w1");
  ASSERT_TRUE(events.ok());
  EXPECT_EQ(events.value().size(), 1u);
  EXPECT_TRUE(fs::exists(data_dir() / "art" / "kept.png"));
}

TEST_F(Setup, WithoutAHomeTheAgentsHomeIsInTheDataDirectory) {
  auto prepared = run_setup("app.morvelta.desktop", resolver(std::nullopt));
  ASSERT_TRUE(prepared.ok());
  // With no home, the agent's folders move under data_dir/codex. As with a home, the set-up leaves
  // them uncreated.
  EXPECT_EQ(prepared.value().places.art.sessions_dir, data_dir() / "codex" / "sessions");
  EXPECT_EQ(prepared.value().places.art.work_dir, data_dir() / "codex" / "morvelta-work");
  EXPECT_FALSE(fs::exists(data_dir() / "codex"));
}

TEST_F(Setup, AnotherIdentifierStartsEmpty) {
  auto prepared = run_setup("app.other", resolver(std::nullopt));
  ASSERT_TRUE(prepared.ok());
  // The identifier alone picks the folder, so another identifier gets its own store beside the
  // default one.
  EXPECT_EQ(prepared.value().places.store_path, dir.path() / "share" / "app.other" / "events.sqlite3");
  EXPECT_TRUE(fs::is_regular_file(prepared.value().places.store_path));
}

TEST_F(Setup, NewerDatabaseIsRefusedAndLeftAsItWas) {
  fs::create_directories(data_dir());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data_dir() / "events.sqlite3").c_str(), &db), SQLITE_OK);
  // Version 2 stands for a database newer than the set-up accepts.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (x); PRAGMA user_version = 2;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // The schema is checked before the run so that the same check after it shows the file was not
  // touched.
  ASSERT_EQ(schema_of(data_dir() / "events.sqlite3"), "t;v2;");

  auto done = run_setup("app.morvelta.desktop", resolver(std::nullopt));
  ASSERT_FALSE(done);
  // The error names the found version against the supported one, in the form user_version=2 > 1.
  EXPECT_NE(done.error().find("user_version=2 > 1"), std::string::npos) << done.error();
  EXPECT_EQ(schema_of(data_dir() / "events.sqlite3"), "t;v2;");
  // The refusal comes before the art folder is made, so nothing else is created.
  EXPECT_FALSE(fs::exists(data_dir() / "art"));
}

TEST_F(Setup, AFileNamedArtFailsAfterTheStoreIsOpen) {
  fs::create_directories(data_dir());
  // A plain file sits where the art folder belongs, so making that folder has to fail.
  std::ofstream(data_dir() / "art") << "not a folder";
  auto done = run_setup("app.morvelta.desktop", resolver(std::nullopt));
  ASSERT_FALSE(done);
  EXPECT_NE(done.error().find("art"), std::string::npos) << done.error();
  // The store was made before the folder was refused.
  EXPECT_NE(schema_of(data_dir() / "events.sqlite3").find("v1;"), std::string::npos);
}

TEST_F(Setup, UnknownDataDirectoryFailsFirst) {
  PathResolver none{[] { return std::optional<fs::path>(); }, [] { return std::optional<fs::path>(); }};
  auto done = run_setup("app.morvelta.desktop", none);
  ASSERT_FALSE(done);
  // Without a data directory the set-up stops with exactly the fixed text kNoDataDir.
  EXPECT_EQ(done.error(), host_texts::kNoDataDir);
}

// A configuration whose every value the updater takes differs from the
// others and from the built-in ones, so a value taken from the wrong place shows.
AppConfig studio_config() {
  // This starts from the built-in configuration and overrides the identity and update values that
  // the updater reads.
  AppConfig config = build_config({});
  config.identity.identifier = "app.other";
  config.identity.product_name = "studio";
  config.identity.version = "4.5.6";
  config.update.endpoint = "http://127.0.0.1:9/{{target}}/{{arch}}/{{current_version}}";
  config.update.pubkey = "a-key";
  return config;
}

// Records where the window was asked to restart into.
struct RestartAsked {
  std::vector<fs::path> into;
  // The callback holds this pointer, so the RestartAsked must outlive every settings object given
  // the callback. Each call records its path and succeeds.
  RestartRequest request() {
    return [this](const fs::path& executable) -> Result<void, std::string> {
      into.push_back(executable);
      return {};
    };
  }
};

TEST_F(Setup, TheUpdaterIsSetFromTheConfiguration) {
  RestartAsked asked;
  const auto settings = update_settings(studio_config(), asked.request());
  EXPECT_EQ(settings.endpoint, "http://127.0.0.1:9/{{target}}/{{arch}}/{{current_version}}");
  EXPECT_EQ(settings.pubkey, "a-key");
  EXPECT_EQ(settings.current_version, "4.5.6");
  EXPECT_EQ(settings.program, "studio");
  ASSERT_TRUE(settings.restart);
  // Calling the settings' restart reaches the recorded callback with the path unchanged.
  EXPECT_TRUE(settings.restart("/opt/new/morvelta").ok());
  EXPECT_EQ(asked.into, (std::vector<fs::path>{"/opt/new/morvelta"}));
}

// The state's commands reach the places set-up made, and the updater's
// restart reaches the window.
TEST_F(Setup, TheHostRunsOnThePlacesItMadeAndRestartsThroughTheWindow) {
  RestartAsked asked;
  auto host = set_up_host(studio_config(), resolver(std::nullopt), asked.request());
  ASSERT_TRUE(host.ok()) << host.error();
  const AppPlaces& places = host.value().places;
  const HostState& state = *host.value().state;
  const auto data = dir.path() / "share" / "app.other";
  EXPECT_EQ(places.data_dir, data);
  EXPECT_EQ(state.store_path.path, data / "events.sqlite3");
  EXPECT_EQ(state.art.art_dir, data / "art");
  EXPECT_EQ(state.art.sessions_dir, data / "codex" / "sessions");
  EXPECT_EQ(state.art.work_dir, data / "codex" / "morvelta-work");
  // The event is appended through the host's own store and then read through a second, separate
  // connection. This shows the host writes to the file at the places the set-up reported.
  ASSERT_TRUE(host.value().state->store.append({EventRecord{.id = "e1", .work_id = "w1", .context = "check",
                                                            .type = "t", .schema_version = 1,
                                                            .at = "2026-12-16T10:00:00.000Z",
                                                            .causation_id = std::nullopt, .actor = Actor::user(),
                                                            .payload = Json(1)}}));
  auto reopened = SqliteEventStore::open((data / "events.sqlite3").string());
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(reopened.value().list_work_ids().value(), std::vector<std::string>{"w1"});

  ASSERT_TRUE(host.value().state->updater.restart().ok());
  // The updater's restart goes, through the window's callback, to the running test binary, which
  // is the target /proc/self/exe links to.
  EXPECT_EQ(asked.into, (std::vector<fs::path>{fs::read_symlink("/proc/self/exe")}));
}

}  // namespace
}  // namespace morv
