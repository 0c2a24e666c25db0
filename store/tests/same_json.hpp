#pragma once
// Equal JSON values with equal number types at every depth: nlohmann's own
// equality counts 1 and 1.0 as one value, the store's forms do not.
#include <nlohmann/json.hpp>

namespace morv::testing {

inline bool same_json(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type() || a != b) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!same_json(a[i], b[i])) return false;
    }
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!same_json(it.value(), b.at(it.key()))) return false;
    }
  }
  return true;
}

}  // namespace morv::testing
