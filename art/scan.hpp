#pragma once
// Finding a run's session record among the agent's JSON-lines files and lifting
// the image it made. The records are read as text with fixed markers, never as
// JSON: the agent's format beyond these markers is not ours.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morv::art {

using WallTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// Visits every non-directory entry below `dir`, depth first, in listing order.
// Links to directories are followed, each directory at most once, so a cycle
// of links ends. Failures are passed over.
void walk(const std::filesystem::path& dir, const std::function<void(const std::filesystem::path&)>& visit);

// Record files modified at or after `start` minus 5 seconds, newest first;
// equal times keep the walk's order.
std::vector<std::filesystem::path> records(const std::filesystem::path& sessions_dir, WallTime start);

// True when the text names the agent's image tool.
bool names_image_tool(std::string_view text);

// Lines of a text: split at LF, a CR before the LF goes with it, a last piece
// counts when not empty.
std::vector<std::string_view> split_lines(std::string_view text);

// Raw string values of `key` on one line, escapes left as written.
std::vector<std::string_view> strings_after(std::string_view line, std::string_view key);

// The first `result` value of 500 bytes or more, ending at the next quote.
std::optional<std::string_view> first_long_result(std::string_view line);

// The Base64 run after the line's first "data:image/…;base64,", 500+ characters.
std::optional<std::string_view> data_url_run(std::string_view line);

// Base64 texts of one record that may hold the image, in the order found.
std::vector<std::string_view> image_candidates(std::string_view record);

// True when `bytes` start with the signature of a PNG, JPEG or WebP image,
// the formats the page can show.
bool is_image(std::string_view bytes);

// A record file's text when it can be read and is UTF-8.
std::optional<std::string> read_record(const std::filesystem::path& path);

// The bytes of the image the run made, or nothing. Candidates that are no
// image, and images whose digest is in `reference_hashes` (the references
// given back), are skipped.
std::optional<std::string> pull_image(const std::filesystem::path& sessions_dir, std::string_view mark,
                                      WallTime start, const std::set<std::string>& reference_hashes);
// The same over a record list already taken, so one run lists the sessions once.
std::optional<std::string> pull_image(const std::vector<std::filesystem::path>& records, std::string_view mark,
                                      const std::set<std::string>& reference_hashes);

}  // namespace morv::art
