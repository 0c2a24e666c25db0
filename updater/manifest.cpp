/*
 * Reads an update manifest in JSON, checks its required string fields and decides whether its
 * version is newer than the running one. Versions are split into views of the caller's text and
 * compared part by part: three numeric core parts, then optional pre-release parts. The file also
 * builds the endpoint URL from a pattern, builds a release comment and reads the machine name from
 * uname.
 */
#include "updater/manifest.hpp"

#include "text/fill.hpp"
#include "updater/texts.hpp"

#include <nlohmann/json.hpp>
#include <sys/utsname.h>

#include <charconv>
#include <vector>

namespace morv::updater {

namespace {

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // scanned again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

bool is_number(std::string_view part) {
  // Leading zeros are refused: "0" is a number, "01" is not.
  if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
  return part.find_first_not_of("0123456789") == std::string_view::npos;
}

// Keeps empty parts: "1..2" gives "1", "", "2", and a trailing separator gives an empty last part.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto end = text.find(by, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Numeric parts compare by value (as long texts: no overflow), others by text;
// numbers rank below words.
int compare_part(std::string_view a, std::string_view b) {
  bool a_number = is_number(a), b_number = is_number(b);
  if (a_number && b_number) {
    // Numbers have no leading zeros, so the longer one is larger: "10" beats "9" on size alone.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  }
  if (a_number != b_number) return a_number ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

struct Version {
  // Views into the text given to parse_version, valid only while that text lives.
  std::vector<std::string_view> core;
  std::vector<std::string_view> pre;  // empty for a release
};

std::optional<Version> parse_version(std::string_view text) {
  if (!text.empty() && text[0] == 'v') text.remove_prefix(1);
  // "v1.2.3-rc.1+build" becomes core 1, 2, 3 and pre-release rc, 1.
  text = text.substr(0, text.find('+'));  // build metadata does not count
  auto dash = text.find('-');
  Version version{split(text.substr(0, dash), '.'), {}};
  // Exactly three core parts, so compare_versions can index 0 to 2.
  if (version.core.size() != 3) return std::nullopt;
  for (auto part : version.core) {
    if (!is_number(part)) return std::nullopt;
  }
  if (dash != std::string_view::npos) {
    version.pre = split(text.substr(dash + 1), '.');
    // Pre-release parts need only be non-empty and use letters, digits and '-'.
    for (auto part : version.pre) {
      if (part.empty() || part.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") !=
                              std::string_view::npos) {
        return std::nullopt;
      }
    }
  }
  return version;
}

// A missing key and a JSON null both give nothing. Any other non-string value clears ok.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* key, bool& ok) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) ok = false;
  return it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
}

}  // namespace

std::string endpoint_url(std::string_view pattern, std::string_view target, std::string_view arch,
                         std::string_view current_version) {
  auto url = replace_all(std::string(pattern), "{{target}}", target);
  url = replace_all(std::move(url), "{{arch}}", arch);
  return replace_all(std::move(url), "{{current_version}}", current_version);
}

std::string release_comment(std::string_view program, std::string_view version, std::string_view target,
                            std::string_view arch) {
  return std::string(program) + " " + std::string(version) + " " + std::string(target) + "-" + std::string(arch);
}

std::optional<int> compare_versions(std::string_view a, std::string_view b) {
  auto left = parse_version(a), right = parse_version(b);
  if (!left || !right) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (int order = compare_part(left->core[i], right->core[i])) return order;
  }
  // A pre-release is older than its release.
  if (left->pre.empty() || right->pre.empty()) {
    // "1.0.0" against "1.0.0-rc.1" gives 1, the release being newer.
    return left->pre.empty() == right->pre.empty() ? 0 : left->pre.empty() ? 1 : -1;
  }
  // When the shared parts are equal, the shorter list is older: "1.0.0-rc.1" comes before
  // "1.0.0-rc.1.2".
  for (std::size_t i = 0; i < left->pre.size() && i < right->pre.size(); ++i) {
    if (int order = compare_part(left->pre[i], right->pre[i])) return order;
  }
  return left->pre.size() == right->pre.size() ? 0 : left->pre.size() < right->pre.size() ? -1 : 1;
}

Result<std::optional<Release>, std::string> read_manifest(std::string_view body,
                                                         std::string_view current_version) {
  // With no callback and exceptions off, bad JSON comes back as a discarded value instead of
  // throwing.
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::string(updater_texts::kManifestNotObject);
  for (const char* key : {"version", "url", "signature"}) {
    // An empty string counts as missing.
    if (!json.contains(key) || !json[key].is_string() || json[key].get<std::string>().empty()) {
      return text::fill(updater_texts::kManifestLacks, {{"key", key}});
    }
  }
  Release release{.version = json["version"].get<std::string>(),
                  .notes = std::nullopt,
                  .date = std::nullopt,
                  .url = json["url"].get<std::string>(),
                  .signature = json["signature"].get<std::string>()};
  bool ok = true;
  release.notes = optional_text(json, "notes", ok);
  release.date = optional_text(json, "date", ok);
  if (!ok) return std::string(updater_texts::kManifestNotText);

  auto order = compare_versions(release.version, current_version);
  // This is also reached when current_version does not parse, yet the message names the manifest's
  // version.
  if (!order) return text::fill(updater_texts::kManifestVersion, {{"version", release.version}});
  // A release that is the same or older is no update, which is not an error.
  if (*order <= 0) return std::optional<Release>{};
  return std::optional<Release>{std::move(release)};
}

std::string host_arch() {
  utsname names{};
  // Falls back to "unknown" when uname fails.
  if (uname(&names) != 0) return "unknown";
  return names.machine;
}

}  // namespace morv::updater
