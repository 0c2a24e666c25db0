// One scan of an agent sessions tree that has grown to 10,000 record files, of
// which 20 were written since the run started. Prints the figures; exits 1
// when a scan looks at more than the recent files or takes 100 ms or more.
#include "art/codec.hpp"
#include "art/diagnose.hpp"
#include "art/files.hpp"
#include "art/scan.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace morv::art;
using Clock = std::chrono::steady_clock;

namespace {

// 20 recent files among 10,000, the rest spread over 200 days; each measured scan runs 15 times.
constexpr int kFiles = 10'000, kRecent = 20, kDays = 200, kRounds = 15;
constexpr double kLimitMs = 100.0;

void write(const fs::path& path, const std::string& text, WallTime modified) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  const auto ns = modified.time_since_epoch().count();
  // The nanosecond count splits into seconds and remainder, and the same value goes to both the
  // access and modification times.
  const timespec t[2] = {{ns / 1'000'000'000, ns % 1'000'000'000}, {ns / 1'000'000'000, ns % 1'000'000'000}};
  ::utimensat(AT_FDCWD, path.c_str(), t, 0);
}

// One record file in JSON lines: session metadata, the user message carrying the mark, 20
// token-count events as filler, the image tool call, and an image result only when one is given.
std::string record_text(const std::string& mark, const std::string& image_b64) {
  std::string text = R"({"type":"session_meta","payload":{"id":"x","cwd":"/work"}})" "\n";
  text += R"({"type":"response_item","payload":{"type":"message","role":"user","content":[{"type":"input_text","text":"Draw with image_gen. )" +
          mark + R"("}]}})" "\n";
  for (int i = 0; i < 20; ++i) {
    text += R"({"type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":)" +
            std::to_string(i) + "}}}}\n";
  }
  text += R"({"type":"response_item","payload":{"type":"function_call","name":"image_gen","call_id":"call_1"}})" "\n";
  if (!image_b64.empty()) {
    text += R"({"type":"response_item","payload":{"type":"image_generation_call","result":")" + image_b64 + "\"}}\n";
  }
  return text;
}

double ms_since(Clock::time_point begun) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
}

struct Figures {
  double median, worst;
};

template <class F>
Figures measure(F&& scan) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto begun = Clock::now();
    scan();
    times.push_back(ms_since(begun));
  }
  std::sort(times.begin(), times.end());
  // With 15 rounds the median is the eighth sorted time, at index 7; the worst is the last.
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main() {
  // The pid in the name keeps concurrent runs apart.
  const fs::path root = fs::temp_directory_path() / ("morv-art-bench-" + std::to_string(::getpid()));
  const fs::path sessions = root / "sessions";
  const WallTime start = std::chrono::system_clock::now();
  std::string image(1 << 20, '\0');  // a 1 MiB image, as big as a real panel
  // Fills the image with bytes that vary with the index.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 2654435761u >> 24);
  image.replace(0, 8, "\x89PNG\r\n\x1a\n");  // only an image is taken
  const std::string image_b64 = base64_encode(image);

  // Old records: a day each for 200 days, 50 a day; every one names the image
  // tool and carries a "past" mark that only old records hold.
  const auto build_begun = Clock::now();
  for (int i = 0; i < kFiles - kRecent; ++i) {
    // Day i % 200 picks the folder, month 1 + day / 28 and day 1 + day % 28: i = 57 goes to 3/2
    // and is dated 143 days before the start.
    const int day = i % kDays;
    const auto dir = sessions / "2026" / std::to_string(1 + day / 28) / std::to_string(1 + day % 28);
    write(dir / ("rollout-old-" + std::to_string(i) + ".jsonl"), record_text("morvelta-past", ""),
          start - std::chrono::hours(24 * (kDays - day)));
  }
  // Recent files are dated at the start plus i ms, so the first one lands exactly on the start.
  for (int i = 0; i < kRecent; ++i) {
    // Only index 10 holds the mark sought and the image.
    const bool ours = i == kRecent / 2;
    write(sessions / "2026/12/16" / ("rollout-new-" + std::to_string(i) + ".jsonl"),
          record_text(ours ? "morvelta-now" : "morvelta-other-" + std::to_string(i), ours ? image_b64 : ""),
          start + std::chrono::milliseconds(i));
  }
  std::printf("tree: %d record files (%d recent) built in %.0f ms\n", kFiles, kRecent, ms_since(build_begun));

  std::size_t listed = 0;
  // Listing should return just the 20 recent files.
  const Figures list = measure([&] { listed = records(sessions, start).size(); });
  std::optional<std::string> found;
  // The result is later compared with the raw image bytes, not their base64 form.
  const Figures pull = measure([&] { found = pull_image(sessions, "morvelta-now", start, {}); });
  std::optional<std::string> past;
  // The past mark is only in old files, so the start time must keep it from being found.
  const Figures miss = measure([&] { past = pull_image(sessions, "morvelta-past", start, {}); });
  std::string kind;
  // No file holds this mark, so diagnosis should report no-record.
  const Figures diag = measure([&] { kind = diagnose(sessions, "morvelta-missing", start).kind; });
  std::size_t all_bytes = 0;
  // Reads every file in full for comparison; its time is not part of the verdict.
  const Figures naive = measure([&] {
    all_bytes = 0;
    walk(sessions, [&](const fs::path& p) { all_bytes += read_whole(p).value_or("").size(); });
  });

  std::printf("records listed since the start:          %zu (of %d)\n", listed, kFiles);
  std::printf("list only (walk + stat):    median %6.2f ms, worst %6.2f ms\n", list.median, list.worst);
  std::printf("pull_image, image found:    median %6.2f ms, worst %6.2f ms (%zu bytes)\n", pull.median, pull.worst,
              found ? found->size() : 0);
  std::printf("pull_image, old mark only:  median %6.2f ms, worst %6.2f ms (found: %s)\n", miss.median, miss.worst,
              past ? "yes" : "no");
  std::printf("diagnose, no record:        median %6.2f ms, worst %6.2f ms (%s)\n", diag.median, diag.worst,
              kind.c_str());
  std::printf("for contrast, read all:     median %6.2f ms, worst %6.2f ms (%zu bytes)\n", naive.median, naive.worst,
              all_bytes);

  // The error_code overload keeps a failed removal from throwing.
  std::error_code ec;
  fs::remove_all(root, ec);
  // PASS needs the 20 listed files, the image bytes as written, no past match, a no-record
  // diagnosis and a worst time under 100 ms for each of the three scans; the listing time is not
  // checked.
  const bool ok = listed == static_cast<std::size_t>(kRecent) && found == image && !past && kind == "no-record" &&
                  pull.worst < kLimitMs && miss.worst < kLimitMs && diag.worst < kLimitMs;
  std::printf("%s: one scan reads only the %d recent files and stays under %.0f ms\n", ok ? "PASS" : "FAIL", kRecent,
              kLimitMs);
  return ok ? 0 : 1;
}
