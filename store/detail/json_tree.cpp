/*
 * Measures, copies and writes nlohmann::json trees without recursion, so deeply nested values
 * cannot exhaust the stack. dump first calls shape_of to learn the nesting depth and whether any
 * string or key is invalid UTF-8. A broken tree is copied with repair before writing. write then
 * serialises the tree, handing shallow ones to the library and walking deep ones with its own
 * stack.
 */
#include "store/detail/json_tree.hpp"

#include "text/utf8.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace morv::json_tree {
using Json = nlohmann::json;

// Depth counts container levels: a scalar gives 0, [] gives 1, and {"a":[1]} gives 2.
Shape shape_of(const Json& value) {
  Shape shape;
  // This is an explicit stack of nodes and their depths; the visiting order does not matter, since
  // only a maximum and a flag are kept.
  std::vector<std::pair<const Json*, std::size_t>> todo{{&value, 0}};
  while (!todo.empty()) {
    const auto [node, depth] = todo.back();
    todo.pop_back();
    switch (node->type()) {
      case Json::value_t::string:
        if (!utf8::valid(node->get_ref<const std::string&>())) shape.broken = true;
        break;
      case Json::value_t::array:
        shape.depth = std::max(shape.depth, depth + 1);
        for (const Json& item : *node) todo.emplace_back(&item, depth + 1);
        break;
      case Json::value_t::object:
        shape.depth = std::max(shape.depth, depth + 1);
        for (auto it = node->cbegin(); it != node->cend(); ++it) {
          if (!utf8::valid(it.key())) shape.broken = true;
          todo.emplace_back(&it.value(), depth + 1);
        }
        break;
      default:
        break;
    }
  }
  return shape;
}

Json copy(const Json& value, bool repair) {
  Json out;
  // Each step fills one target from its source; a container's members are
  // queued last first, so they are filled in order and every subtree is done
  // before its next sibling starts.
  std::vector<std::pair<const Json*, Json*>> todo{{&value, &out}};
  while (!todo.empty()) {
    const auto [from, to] = todo.back();
    todo.pop_back();
    switch (from->type()) {
      case Json::value_t::array: {
        *to = Json::array();
        auto& items = to->get_ref<Json::array_t&>();
        // The array is sized before any pointer into it is queued and is never resized afterwards,
        // so the queued pointers stay valid.
        items.resize(from->size());
        for (std::size_t i = from->size(); i-- > 0;) todo.emplace_back(&(*from)[i], &items[i]);
        break;
      }
      case Json::value_t::object: {
        *to = Json::object();
        auto& members = to->get_ref<Json::object_t&>();
        std::vector<std::pair<const Json*, Json*>> queued;
        queued.reserve(from->size());
        for (auto it = from->cbegin(); it != from->cend(); ++it) {
          // Keys that repair to the same text share one slot; both sources are queued for it, and
          // the one later in iteration order is filled last and overwrites the other.
          Json& slot = members[repair ? utf8::repaired(it.key()) : it.key()];
          queued.emplace_back(&it.value(), &slot);
        }
        todo.insert(todo.end(), queued.rbegin(), queued.rend());
        break;
      }
      case Json::value_t::string:
        *to = repair ? utf8::repaired(from->get_ref<const std::string&>())
                     : from->get_ref<const std::string&>();
        break;
      default:
        *to = *from;
        break;
    }
  }
  return out;
}

namespace {

// Below this the library's own recursive writer is safe and faster.
constexpr std::size_t kLibraryDepth = kMaxNesting;

// Valid UTF-8 only; `depth` is the value's nesting.
std::string write(const Json& value, std::size_t depth) {
  // The library's dump recurses once per level, so it is used only up to kLibraryDepth; it also
  // refuses invalid UTF-8, which dump repairs before calling write.
  if (depth <= kLibraryDepth) return value.dump();
  std::string out;
  struct Open {
    const Json* node;
    Json::const_iterator next;
  };
  std::vector<Open> open;
  const auto start = [&](const Json& node) {
    if (node.is_object() || node.is_array()) {
      out += node.is_object() ? '{' : '[';
      open.push_back({&node, node.cbegin()});
    } else {
      // Scalars are written by the library, which handles string escaping and number formats.
      out += node.dump();
    }
  };
  start(value);
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next == top.node->cend()) {
      out += top.node->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    // A comma goes before every member except the first.
    if (top.next != top.node->cbegin()) out += ',';
    const auto at = top.next++;
    if (top.node->is_object()) {
      // Keys are written through a Json string so they get the same escaping as values.
      out += Json(at.key()).dump();
      out += ':';
    }
    start(*at);  // may move `top`
  }
  return out;
}

}  // namespace

std::string dump(const Json& value) {
  const Shape shape = shape_of(value);
  // Copying does not change the nesting, so shape.depth still applies; for example, a string with
  // a stray 0xFF byte sets broken, and the repaired copy is written instead.
  if (shape.broken) return write(copy(value, true), shape.depth);
  return write(value, shape.depth);
}

}  // namespace morv::json_tree
