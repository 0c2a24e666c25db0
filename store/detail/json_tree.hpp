#pragma once
// Walks over JSON values and texts that keep their own stack, so a deeply
// nested payload (another program may write any row) cannot exhaust the
// thread's stack.
#include "text/json_nesting.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace morv::json_tree {

// The deepest nesting read from the file, the same as the page may send.
inline constexpr std::size_t kMaxNesting = kMaxJsonNesting;

struct Shape {
  std::size_t depth = 0;  // 0 for a scalar, 1 for a flat array or object
  bool broken = false;    // a text or key that is not valid UTF-8
};
Shape shape_of(const nlohmann::json& value);

// A deep copy; with `repair`, every text and key repaired by text/'s rule (keys
// that become equal keep the later member, as assigning them in order would).
nlohmann::json copy(const nlohmann::json& value, bool repair);

// Compact JSON, byte for byte what nlohmann::json::dump() gives for the value
// copied with `repair` when it holds a broken text; never throws.
std::string dump(const nlohmann::json& value);

}  // namespace morv::json_tree
