#pragma once
// The update service's answer. The endpoint answers 204 when there is nothing
// newer, else 200 with one JSON object:
//   {"version": "0.2.0", "notes": "…" | null, "date": "2026-12-01T00:00:00Z" | null,
//    "url": "https://…/morvelta-0.2.0-linux-x86_64",
//    "signature": "<Base64 of the package's .minisig file>"}
// The package is the new executable itself. Its signature's trusted comment is
// exactly "<program> <version> <target>-<arch>" (for example
// "morvelta 0.2.0 linux-x86_64"), naming the version the manifest offers.
#include "updater/minisign.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace morv::updater {

struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;
  std::string signature;  // Base64 of the .minisig file
};

// The endpoint template with {{target}}, {{arch}} and {{current_version}} filled in.
std::string endpoint_url(std::string_view pattern, std::string_view target, std::string_view arch,
                         std::string_view current_version);

// The trusted comment a release of `version` must carry.
std::string release_comment(std::string_view program, std::string_view version, std::string_view target,
                            std::string_view arch);

// Semantic versions: negative, zero or positive as `a` is older, equal or newer
// than `b`; nothing when either is not a version.
std::optional<int> compare_versions(std::string_view a, std::string_view b);

// A 200 answer's body: the release when it is newer than `current_version`,
// nothing when it is not.
Result<std::optional<Release>, std::string> read_manifest(std::string_view body,
                                                         std::string_view current_version);

// The processor architecture as the endpoint names it ("x86_64", "aarch64").
std::string host_arch();

}  // namespace morv::updater
