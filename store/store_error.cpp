/*
 * Gives a StoreError its two outward forms: a JSON object tagged by `kind`, and a text filled from
 * the store's texts. Both dispatch on the variant with an Overloaded visitor, so each of the three
 * cases is handled in one place per form.
 */
#include "store/store_error.hpp"

#include "store/texts.hpp"
#include "text/fill.hpp"
#include "text/utf8.hpp"

namespace morv {
namespace {

nlohmann::json text_array(const std::vector<std::string>& items) {
  nlohmann::json out = nlohmann::json::array();
  // Each item is repaired separately. An empty list gives [].
  for (const std::string& item : items) out.push_back(utf8::repaired(item));
  return out;
}

// For example, {"a","b"} with ", " gives "a, b", and an empty list gives "".
std::string joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

// Merges the given lambdas into one callable, so `std::visit` picks the overload that matches the
// held case.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// The deduction guide lets `Overloaded{...}` take its base types from the lambdas.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

nlohmann::json to_json(const StoreError& error) {
  return std::visit(
      Overloaded{
          [](const StoreError::Duplicate& e) {
            return nlohmann::json{{"kind", "duplicate"}, {"ids", text_array(e.ids)}};
          },
          [](const StoreError::Broken& e) {
            return nlohmann::json{{"kind", "broken"}, {"problems", text_array(e.problems)}};
          },
          [](const StoreError::Failed& e) {
            return nlohmann::json{{"kind", "failed"}, {"message", utf8::repaired(e.message)}};
          },
      },
      error.what);
}

std::string store_error_text(const StoreError& error) {
  return std::visit(Overloaded{
                        [](const StoreError::Duplicate& e) {
                          return text::fill(store_texts::kDuplicate, {{"ids", joined(e.ids, ", ")}});
                        },
                        [](const StoreError::Broken& e) {
                          return text::fill(store_texts::kBroken, {{"problems", joined(e.problems, "\n  ")}});
                        },
                        [](const StoreError::Failed& e) { return e.message; },
                    },
                    error.what);
}

}  // namespace morv
