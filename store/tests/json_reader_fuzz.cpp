// Fuzz: whatever the fast reader accepts, the general reader reads as the same
// value with the same number types; anything else it leaves alone.
#include "store/detail/json_reader.hpp"
#include "store/tests/same_json.hpp"
#include "testing/fuzz.hpp"

using Json = nlohmann::json;

int main(int argc, char** argv) {
  const std::vector<std::string> corpus{
      R"({"code":"panels-too-few","pageNo":3,"panels":["p3-1","p3-2"],"why":"見開き"})",
      " {\"b\" : [ 1 , {} , [] ] ,\n\t\"a\":null }\r\n",
      R"(["\"\\\/\b\f\n\r\t", "\u00e9\u3042", "\ud83d\ude00", "a\u0000b"])",
      "[0,-0,7,-12,9223372036854775807,-9223372036854775808,18446744073709551615,18446744073709551616]",
      "[1.5,-0.0,1e3,1E-2,2.5e+10,0.1,1e308,4.9e-324]",
      "[true,false,null,\"\",{\"a\":{\"a\":{\"a\":[[[]]]}}}]",
  };
  return morv::testing::fuzz_main(argc, argv, corpus, 200000, [](const std::string& text) {
    const auto fast = morv::json_reader::read(text);
    if (!fast) return true;
    const Json general = Json::parse(text, nullptr, false);
    return !general.is_discarded() && morv::testing::same_json(*fast, general);
  });
}
