#pragma once
// Why a run made no image, read from its session record.
#include "art/scan.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv::art {

struct Diagnosis {
  std::string kind;  // "no-record", "refused", "no-tool" or "died"
  std::string said;
  std::optional<double> limit_percent;
};

// The agent's messages on one line (values of `text` of 10+ characters, decoded
// as JSON strings when they are ones).
std::vector<std::string> messages_of(std::string_view line);

// `used_percent` readings of one line, each a plain decimal number.
std::vector<double> usage_readings(std::string_view line);

// True when a refusal phrase occurs in `said`, lower-cased or as it stands.
bool reads_as_refusal(std::string_view said);

// The diagnosis of one record's text.
Diagnosis diagnose_record(std::string_view record);

// The newest record since the start that holds the mark, diagnosed; "no-record"
// when there is none. Never fails.
Diagnosis diagnose(const std::filesystem::path& sessions_dir, std::string_view mark, WallTime start);
// The same over a record list already taken.
Diagnosis diagnose(const std::vector<std::filesystem::path>& records, std::string_view mark);

}  // namespace morv::art
