#include "art/scan.hpp"

#include "art/codec.hpp"
#include "art/files.hpp"
#include "art/text.hpp"
#include "text/utf8.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace morv::art {
namespace {

using DirId = std::pair<dev_t, ino_t>;

// Visits each non-directory entry with the descriptor of its folder, its name
// and the folder's path, so callers can stat it without resolving the path.
using EntryVisitor = std::function<void(int dir_fd, const char* name, std::string_view folder)>;

std::optional<DirId> dir_id(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return DirId{st.st_dev, st.st_ino};
}

struct Entry {
  std::string name;
  unsigned char type;  // d_type
};

// The entries of a folder, read at once so its descriptor need not stay open
// while the walk is below it.
std::vector<Entry> listing(int dir_fd) {
  std::vector<Entry> names;
  const int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.push_back(Entry{std::string(name), entry->d_type});
  }
  ::closedir(dir);
  return names;
}

// One folder on the way down: its unvisited names, and its descriptor only
// while the walk is in it.
struct Level {
  DirId id;
  std::string name;  // in its parent
  std::size_t path_size;  // of the walk's path when this folder is its end
  std::vector<Entry> names;
  std::size_t next = 0;
  Fd fd;
};

// Opens the folder of `levels[last]` again from the top, name by name, each
// folder checked to be the one walked; nothing when the tree changed.
Fd reopen(const std::filesystem::path& top, const std::vector<Level>& levels) {
  Fd fd(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (std::size_t i = 0; fd.valid() && i < levels.size(); ++i) {
    if (i > 0) fd = Fd(::openat(fd.get(), levels[i].name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid() && dir_id(fd.get()) != levels[i].id) fd.reset();
  }
  return fd;
}

// Depth first without recursion. Only the folder being listed is open, and the
// walk's path is one text that grows and shrinks: neither the stack, the
// descriptors nor the paths grow with the depth. Each folder is walked once
// (by device and inode), so links that lead back up end.
void walk_entries(const std::filesystem::path& top, const EntryVisitor& visit) {
  Fd root(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) return;
  const auto root_id = dir_id(root.get());
  if (!root_id) return;
  std::set<DirId> seen{*root_id};
  std::string path = top.string();
  std::vector<Level> levels;
  levels.push_back(Level{*root_id, {}, path.size(), listing(root.get()), 0, std::move(root)});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.names.size()) {
      // Back up through "..", which is the parent unless a link led here; the
      // check by inode sends that case to reopen.
      Fd done = std::move(level.fd);
      levels.pop_back();
      if (levels.empty()) break;
      path.resize(levels.back().path_size);
      if (done.valid()) {
        Fd parent(::openat(done.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (parent.valid() && dir_id(parent.get()) == levels.back().id) levels.back().fd = std::move(parent);
      }
      continue;
    }
    if (!level.fd.valid()) {
      level.fd = reopen(top, levels);
      if (!level.fd.valid()) {
        level.next = level.names.size();  // the folder went away meanwhile
        continue;
      }
    }
    const auto& [name, type] = level.names[level.next++];
    bool is_dir = type == DT_DIR;
    if (type == DT_LNK || type == DT_UNKNOWN) {  // a link to a folder counts as a folder
      struct stat st {};
      is_dir = ::fstatat(level.fd.get(), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    if (!is_dir) {
      visit(level.fd.get(), name.c_str(), path);
      continue;
    }
    Fd child(::openat(level.fd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!child.valid()) continue;
    const auto id = dir_id(child.get());
    if (!id || !seen.insert(*id).second) continue;
    level.fd.reset();
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    levels.push_back(Level{*id, name, path.size(), listing(child.get()), 0, std::move(child)});
  }
}

// True when the part of the file name after its last dot is exactly "jsonl".
bool is_record_name(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return name.substr(dot + 1) == "jsonl";
}

// Position after the key pattern's colon and spaces, or npos when the pattern
// at `at` is not followed by a colon (`resume` then says where to search on).
std::size_t after_colon(std::string_view line, std::size_t at, std::size_t pattern_size, std::size_t& resume) {
  std::size_t j = at + pattern_size;
  while (j < line.size() && line[j] == ' ') ++j;
  if (j >= line.size() || line[j] != ':') {
    resume = j;
    return std::string_view::npos;
  }
  ++j;
  while (j < line.size() && line[j] == ' ') ++j;
  return j;
}

constexpr std::size_t kMinCandidate = 500;

}  // namespace

void walk(const std::filesystem::path& dir, const std::function<void(const std::filesystem::path&)>& visit) {
  walk_entries(dir, [&](int, const char* name, std::string_view folder) {
    visit(std::filesystem::path(folder) / name);
  });
}

std::vector<std::filesystem::path> records(const std::filesystem::path& sessions_dir, WallTime start) {
  const auto threshold = (start - std::chrono::seconds(5)).time_since_epoch().count();
  std::vector<std::pair<long long, std::filesystem::path>> found;
  // Only the names and modification times of old records are looked at; no
  // path is even built for them.
  walk_entries(sessions_dir, [&](int dir_fd, const char* name, std::string_view folder) {
    if (!is_record_name(name)) return;
    struct stat st {};
    if (::fstatat(dir_fd, name, &st, 0) != 0) return;
    const long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    if (modified >= threshold) found.emplace_back(modified, std::filesystem::path(folder) / name);
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::filesystem::path> paths;
  paths.reserve(found.size());
  for (auto& [modified, path] : found) paths.push_back(std::move(path));
  return paths;
}

bool names_image_tool(std::string_view text) { return contains(text, "imagegen") || contains(text, "image_gen"); }

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(lf + 1);
  }
  return lines;
}

std::vector<std::string_view> strings_after(std::string_view line, std::string_view key) {
  const std::string pattern = "\"" + std::string(key) + "\"";
  std::vector<std::string_view> values;
  std::size_t i = 0;
  for (;;) {
    const auto at = line.find(pattern, i);
    if (at == std::string_view::npos) return values;
    std::size_t resume = 0;
    const std::size_t j = after_colon(line, at, pattern.size(), resume);
    if (j == std::string_view::npos) {
      i = std::max(i + 1, resume);
      continue;
    }
    if (j >= line.size()) return values;
    if (line[j] != '"') {
      i = std::max(i + 1, j);
      continue;
    }
    const std::size_t s = j + 1;
    std::size_t r = s;
    while (r < line.size() && line[r] != '"') r += line[r] == '\\' ? 2 : 1;
    if (r > line.size()) {  // a lone backslash ends the line inside the value
      i = std::max(i + 1, s);
      continue;
    }
    values.push_back(line.substr(s, r - s));
    i = r;
  }
}

std::optional<std::string_view> first_long_result(std::string_view line) {
  static constexpr std::string_view pattern = "\"result\"";
  std::size_t i = 0;
  for (;;) {
    const auto at = line.find(pattern, i);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t resume = 0;
    const std::size_t j = after_colon(line, at, pattern.size(), resume);
    if (j == std::string_view::npos) {
      i = std::max(i + 1, resume);
      continue;
    }
    if (j >= line.size()) return std::nullopt;
    if (line[j] != '"') {
      i = std::max(i + 1, j);
      continue;
    }
    const std::size_t s = j + 1;
    const auto close = line.find('"', s);
    if (close == std::string_view::npos) return std::nullopt;
    if (close - s >= kMinCandidate) return line.substr(s, close - s);
    i = close;
  }
}

std::optional<std::string_view> data_url_run(std::string_view line) {
  static constexpr std::string_view head = "data:image/", base64 = ";base64,";
  const auto h = line.find(head);
  if (h == std::string_view::npos) return std::nullopt;
  const auto b = line.find(base64, h + head.size());
  if (b == std::string_view::npos) return std::nullopt;
  const std::size_t s = b + base64.size();
  std::size_t e = s;
  while (e < line.size() && is_base64_char(line[e])) ++e;
  if (e - s < kMinCandidate) return std::nullopt;
  return line.substr(s, e - s);
}

std::vector<std::string_view> image_candidates(std::string_view record) {
  std::set<std::string_view> call_ids;
  std::vector<std::string_view> candidates;
  for (const auto line : split_lines(record)) {
    if (names_image_tool(line)) {
      for (const auto id : strings_after(line, "call_id")) call_ids.insert(id);
    }
    if (contains(line, "\"image_generation")) {
      if (const auto value = first_long_result(line)) candidates.push_back(*value);
    }
    if (contains(line, "\"input_image\"") && !call_ids.empty() &&
        std::any_of(call_ids.begin(), call_ids.end(), [&](std::string_view id) { return contains(line, id); })) {
      if (const auto run = data_url_run(line)) candidates.push_back(*run);
    }
  }
  return candidates;
}

bool is_image(std::string_view bytes) {
  static constexpr std::string_view png = "\x89PNG\r\n\x1a\n", jpeg = "\xFF\xD8\xFF";
  const auto webp = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
  return bytes.substr(0, png.size()) == png || bytes.substr(0, jpeg.size()) == jpeg || webp;
}

std::optional<std::string> read_record(const std::filesystem::path& path) {
  auto text = read_whole(path);
  if (!text || !utf8::valid(*text)) return std::nullopt;
  return text;
}

std::optional<std::string> pull_image(const std::filesystem::path& sessions_dir, std::string_view mark,
                                      WallTime start, const std::set<std::string>& reference_hashes) {
  return pull_image(records(sessions_dir, start), mark, reference_hashes);
}

std::optional<std::string> pull_image(const std::vector<std::filesystem::path>& records, std::string_view mark,
                                      const std::set<std::string>& reference_hashes) {
  for (const auto& path : records) {
    const auto text = read_record(path);
    if (!text || !contains(*text, mark)) continue;
    const auto candidates = image_candidates(*text);
    // The last image of the record is the one the agent ended with.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      auto bytes = base64_decode_strict(*it);
      if (!bytes || !is_image(*bytes) || reference_hashes.count(sha256_of(*bytes)) != 0) continue;
      return bytes;
    }
  }
  return std::nullopt;
}

}  // namespace morv::art
