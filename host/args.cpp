/*
 * Args borrows the command name and the argument object, so both must outlive it. Each reader
 * finds its key through member, which yields nothing when the arguments are not an object, then
 * checks the JSON type. Any mismatch goes through invalid, which fills the bad-argument text with
 * the command, the key and a reason naming the type found.
 */
#include "host/args.hpp"

#include "host/texts.hpp"
#include "text/fill.hpp"

#include <cmath>
#include <sstream>

namespace morv {

namespace {

std::string type_of(const Json& value) { return value.type_name(); }

// Default stream formatting keeps six significant digits, so a bound of 10000000 shows as "1e+07"
// in the message.
std::string number_text(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

const Json* Args::member(const char* key) const {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

Failure Args::invalid(std::string_view key, std::string_view why) const {
  return Failure::text(text::fill(host_texts::kBadArgument, {{"command", command_}, {"key", key}, {"why", why}}));
}

Result<std::string, Failure> Args::text(const char* key) const {
  const Json* value = member(key);
  if (!value) return invalid(key, host_texts::kAbsent);
  if (!value->is_string()) return invalid(key, text::fill(host_texts::kNotText, {{"type", type_of(*value)}}));
  return value->get<std::string>();
}

Result<std::optional<std::string>, Failure> Args::optional_text(const char* key) const {
  const Json* value = member(key);
  if (!value || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) return invalid(key, text::fill(host_texts::kNotTextOrNull, {{"type", type_of(*value)}}));
  return std::optional<std::string>(value->get<std::string>());
}

Result<std::vector<std::string>, Failure> Args::texts(const char* key) const {
  auto list = array(key);
  if (!list) return list.error();
  std::vector<std::string> out;
  for (const auto& item : *list.value()) {
    // The first non-text element fails the whole list and names its type; elements read before it
    // are dropped.
    if (!item.is_string()) return invalid(key, text::fill(host_texts::kNotAllText, {{"type", type_of(item)}}));
    out.push_back(item.get<std::string>());
  }
  return out;
}

Result<const Json*, Failure> Args::array(const char* key) const {
  const Json* value = member(key);
  if (!value) return invalid(key, host_texts::kAbsent);
  if (!value->is_array()) return invalid(key, text::fill(host_texts::kNotArray, {{"type", type_of(*value)}}));
  return value;
}

Result<std::int64_t, Failure> Args::integer(const char* key) const {
  const Json* value = member(key);
  if (!value) return invalid(key, host_texts::kAbsent);
  // Only integer-valued JSON passes: 3 is accepted, while 3.0, which parses as a float, is
  // rejected.
  if (!value->is_number_integer()) {
    return invalid(key, text::fill(host_texts::kNotInteger, {{"type", type_of(*value)}}));
  }
  return value->get<std::int64_t>();
}

Result<std::optional<double>, Failure> Args::optional_number(const char* key, double low, double high) const {
  const Json* value = member(key);
  if (!value || value->is_null()) return std::optional<double>{};
  // Both bounds are rendered up front because either failure text quotes them.
  const auto low_text = number_text(low), high_text = number_text(high);
  if (!value->is_number()) {
    return invalid(key, text::fill(host_texts::kNotInRangeOfType,
                                   {{"low", low_text}, {"high", high_text}, {"type", type_of(*value)}}));
  }
  const double number = value->get<double>();
  // Bounds are inclusive, and infinities or NaN fail even when low and high are themselves
  // infinite.
  if (!std::isfinite(number) || number < low || number > high) {
    return invalid(key, text::fill(host_texts::kNotInRange, {{"low", low_text}, {"high", high_text}}));
  }
  return std::optional<double>(number);
}

std::string not_found_text(std::string_view command) {
  return text::fill(host_texts::kNotFound, {{"command", command}});
}

}  // namespace morv
