#pragma once
// A fast reader for the payload texts that the store itself wrote. It accepts
// only plain, well-formed JSON and says "not read" for anything else, so the
// caller falls back to the general JSON reader, which gives the same value or
// the error description. Loading a large work spends most of its time here.
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace morv::json_reader {

// The value, equal to nlohmann::json::parse(text) and with the same number
// types; nothing when the text is not read here.
std::optional<nlohmann::json> read(std::string_view text);

}  // namespace morv::json_reader
