/*
 * Explains from the agent's session records why a run made no image. diagnose takes the first
 * record in the listing whose text holds the run's mark. diagnose_record then goes through it line
 * by line, gathering the assistant's messages through messages_of and rate-limit readings through
 * usage_readings. The last message becomes what the agent said. The kind is refused when
 * reads_as_refusal matches that message, otherwise died when the record names the image tool and
 * no-tool when it does not; with no matching record it is no-record.
 */
#include "art/diagnose.hpp"

#include "art/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace morv::art {
namespace {

// Each phrase is looked for both in the text as written and in its lower-case form, so the
// lower-case Latin phrases match in any case; violat covers violate and violation.
constexpr std::array<std::string_view, 14> kRefusalPhrases = {
    "申し訳", "できません", "お応えできません", "お作りでき", "ポリシー", "規約", "ガイドライン",
    "i can't", "i cannot", "unable to", "can't help", "not able to", "policy", "violat",
};

// Text strings shorter than this many characters, counted before JSON decoding, are not taken as
// messages.
constexpr std::size_t kMinMessage = 10;

// No sign or exponent: the scan stops at a minus sign, so a negative value gives no reading.
bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

}  // namespace

std::vector<std::string> messages_of(std::string_view line) {
  std::vector<std::string> found;
  if (!contains(line, "\"assistant\"") && !contains(line, "\"agent_message\"")) return found;
  for (const auto raw : strings_after(line, "text")) {
    if (scalar_count(raw) < kMinMessage) continue;
    auto decoded = decode_json_string(raw);
    // A string that does not decode as JSON is kept as it stands.
    found.push_back(decoded ? std::move(*decoded) : std::string(raw));
  }
  return found;
}

std::vector<double> usage_readings(std::string_view line) {
  static constexpr std::string_view pattern = "\"used_percent\"";
  std::vector<double> readings;
  if (!contains(line, "\"rate_limits\"")) return readings;
  std::size_t i = 0;
  for (;;) {
    const auto at = line.find(pattern, i);
    if (at == std::string_view::npos) return readings;
    std::size_t j = at + pattern.size();
    while (j < line.size() && line[j] == ' ') ++j;
    // The search moves past each match even when no colon follows, so the loop always ends.
    i = j;
    if (j >= line.size() || line[j] != ':') continue;
    ++j;
    while (j < line.size() && line[j] == ' ') ++j;
    std::size_t e = j;
    while (e < line.size() && is_number_char(line[e])) ++e;
    i = e;
    if (e == j) continue;
    double value = 0;
    // from_chars reads the C form regardless of the locale; a partial read (1.2.3) is no number.
    const auto [end, error] = std::from_chars(line.data() + j, line.data() + e, value);
    // For "used_percent": 42.5 the reading is 42.5; 1.2.3 is scanned whole but from_chars stops at
    // the second dot, so it is dropped.
    if (error == std::errc() && end == line.data() + e) readings.push_back(value);
  }
}

bool reads_as_refusal(std::string_view said) {
  const std::string lower = unicode_lower(said);
  return std::any_of(kRefusalPhrases.begin(), kRefusalPhrases.end(),
                     [&](std::string_view phrase) { return contains(lower, phrase) || contains(said, phrase); });
}

Diagnosis diagnose_record(std::string_view record) {
  const bool used_tool = names_image_tool(record);
  std::vector<std::string> messages;
  std::optional<double> limit;
  for (const auto line : split_lines(record)) {
    for (auto& message : messages_of(line)) messages.push_back(std::move(message));
    // The record's limit is the highest reading on any of its lines.
    for (const double reading : usage_readings(line)) limit = limit ? std::max(*limit, reading) : reading;
  }
  Diagnosis result;
  result.said = messages.empty() ? std::string() : std::move(messages.back());
  // A refusal wins over whether the image tool was named.
  result.kind = reads_as_refusal(result.said) ? "refused" : used_tool ? "died" : "no-tool";
  result.limit_percent = limit;
  return result;
}

Diagnosis diagnose(const std::filesystem::path& sessions_dir, std::string_view mark, WallTime start) {
  return diagnose(records(sessions_dir, start), mark);
}

Diagnosis diagnose(const std::vector<std::filesystem::path>& records, std::string_view mark) {
  for (const auto& path : records) {
    const auto text = read_record(path);
    // Records are tried in the listing's order; one that cannot be read is passed over.
    if (text && contains(*text, mark)) return diagnose_record(*text);
  }
  return Diagnosis{"no-record", "", std::nullopt};
}

}  // namespace morv::art
