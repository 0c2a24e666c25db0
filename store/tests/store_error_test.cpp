/*
 * Checks the two outward forms of each StoreError kind. store_error_text gives the human text:
 * filled from store_texts for duplicate and broken, and the bare message for failed. to_json gives
 * an object whose dump lists keys in sorted order. A separate test checks that invalid UTF-8
 * inside an error never makes dumping throw.
 */
#include "store/store_error.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

#include "store/tests/support.hpp"

#include <gtest/gtest.h>

namespace morv {
namespace {

struct ErrorCase {
  const char* name;
  StoreError error;
  std::string text;
  const char* json;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class StoreErrorForms : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StoreErrorForms, TextAndJson) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(store_error_text(c.error), c.text);
  EXPECT_EQ(to_json(c.error).dump(), c.json);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, StoreErrorForms,
    ::testing::Values(
        ErrorCase{"duplicate", StoreError{StoreError::Duplicate{{"a", "b"}}},
                  text::fill(store_texts::kDuplicate, {{"ids", "a, b"}}), R"({"ids":["a","b"],"kind":"duplicate"})"},
        ErrorCase{"broken", StoreError{StoreError::Broken{{"[0] p", "[1] q"}}},
                  text::fill(store_texts::kBroken, {{"problems", "[0] p\n  [1] q"}}),
                  R"({"kind":"broken","problems":["[0] p","[1] q"]})"},
        ErrorCase{"failed", StoreError::failed("database is locked"), "database is locked",
                  R"({"kind":"failed","message":"database is locked"})"}),
    morv::testing::CaseName());

TEST(StoreErrorJson, InvalidUtf8NeverMakesWritingThrow) {
  const StoreError error{StoreError::Duplicate{{"id\xFF"}}};
  std::string text;
  ASSERT_NO_THROW(text = to_json(error).dump());
  // The bad byte is replaced in the dump by the UTF-8 bytes of U+FFFD.
  EXPECT_EQ(text, "{\"ids\":[\"id\xEF\xBF\xBD\"],\"kind\":\"duplicate\"}");
  ASSERT_NO_THROW((void)to_json(StoreError::failed("m\xC3")).dump());
}

}  // namespace
}  // namespace morv
