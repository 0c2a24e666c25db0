// Fuzz: the session-record scan reads any text without going outside it, and
// every line, value and candidate it lifts is a piece of that text.
#include "art/scan.hpp"
#include "testing/fuzz.hpp"

namespace {

// Compares addresses, not contents, so a view that holds equal text but points at other memory
// fails.
bool inside(std::string_view piece, std::string_view text) {
  return piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  // The seed records use the shapes the scanner looks for: a long value as an
  // image_generation_call result and as a data URL tied to call_id c1. They vary this with CRLF,
  // blank lines, reversed order and both forms on one line, and add an escaped quote in a short
  // result.
  const std::string data = std::string(600, 'i') + "VBORw0KGgo=";
  const std::string result = R"({"type":"image_generation_call","result":")" + data + "\"}";
  const std::string call = R"({"name":"image_gen","call_id":"c1"})";
  const std::string input =
      R"({"call_id":"c1","type":"input_image","image_url":"data:image/png;base64,)" + data + "\"}";
  const std::vector<std::string> corpus{
      result + "\n",
      call + "\n" + input + "\r\n",
      "x\n\n" + input + "\n" + call + "\n" + result,
      R"({"name":"image_gen","call_id":"c","type":"image_generation_call","result":")" + data +
          R"(","x":"input_image","u":"data:image/png;base64,)" + data + "\"}",
      "plain text line\n{\"result\":\"\\\"escaped\\\"\"}",
  };
  // The check fails when a line, result value, run or candidate lies outside its source, or when a
  // candidate is empty. names_image_tool is only called; its result is not checked.
  return morv::testing::fuzz_main(argc, argv, corpus, 50000, [](const std::string& record) {
    const std::string_view text = record;
    for (auto line : morv::art::split_lines(text)) {
      if (!inside(line, text)) return false;
      for (auto value : morv::art::strings_after(line, "result")) {
        if (!inside(value, line)) return false;
      }
    }
    morv::art::names_image_tool(text);
    for (auto run : {morv::art::data_url_run(text), morv::art::first_long_result(text)}) {
      if (run && !inside(*run, text)) return false;
    }
    for (auto candidate : morv::art::image_candidates(text)) {
      if (candidate.empty() || !inside(candidate, text)) return false;
    }
    return true;
  });
}
