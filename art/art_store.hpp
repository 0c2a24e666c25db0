#pragma once
// The content-addressed art store and the outcome of one art run.
#include "base/result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morv::art {

struct Generated {
  std::string sha256;
  std::uint64_t bytes = 0;
};

struct NotGenerated {
  std::string kind;  // "unavailable", "no-record", "refused", "no-tool" or "died"
  std::string said;
  std::optional<double> limit_percent;
};

using GenerateOutcome = std::variant<Generated, NotGenerated>;

// Exactly 64 ASCII hexadecimal digits, either case: the only text ever joined
// to the art directory as a file name.
bool is_sha256_text(std::string_view text);

// `art_dir`/<text>.png for a sha256 text, nothing for anything else.
std::optional<std::filesystem::path> art_file(const std::filesystem::path& art_dir, std::string_view text);

// The bytes of a stored image, or nothing (malformed name, missing, unreadable,
// a link or anything but a regular file).
std::optional<std::string> read_art(const std::filesystem::path& art_dir, std::string_view sha256);

// Stores `bytes` under their digest through a temporary file renamed into
// place, so no reader ever sees a partial image. Gives the digest.
Result<std::string, std::string> write_art(const std::filesystem::path& art_dir, std::string_view bytes);

// The outcome's JSON text: no white space, keys in their fixed order.
std::string outcome_json(const GenerateOutcome& outcome);

}  // namespace morv::art
