/*
 * Checks that answer_stream yields the envelope's whole text in order with no read longer than
 * kAnswerPieceBytes. Each case is read twice, once with blocking reads and once with asynchronous
 * reads driven from the default main context, as WebKit reads.
 */
#include "window/scheme_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morv::window {
namespace {

// WebKit asks for this much a read.
constexpr gsize kAsked = 8192;

// Every read of the stream until its end, blocking or as WebKit reads it:
// asynchronously, from the main loop.
std::vector<std::string> reads(GInputStream* stream, bool from_loop) {
  std::vector<std::string> got;
  // The buffer is larger than a piece, so any limit the test sees comes from the stream, not the
  // buffer.
  std::vector<char> buffer(kAsked);
  for (;;) {
    GError* error = nullptr;
    gssize n = 0;
    if (from_loop) {
      GAsyncResult* result = nullptr;
      // The callback keeps a reference to its result so that finish can be called after the
      // callback has returned; the loop below runs until that result is set.
      g_input_stream_read_async(stream, buffer.data(), buffer.size(), G_PRIORITY_DEFAULT, nullptr,
                                [](GObject*, GAsyncResult* res, gpointer out) {
                                  *static_cast<GAsyncResult**>(out) = G_ASYNC_RESULT(g_object_ref(res));
                                },
                                &result);
      while (!result) g_main_context_iteration(nullptr, TRUE);
      n = g_input_stream_read_finish(stream, result, &error);
      g_object_unref(result);
    } else {
      n = g_input_stream_read(stream, buffer.data(), buffer.size(), nullptr, &error);
    }
    EXPECT_EQ(error, nullptr) << (error ? error->message : "");
    if (error) g_error_free(error);
    // Zero marks the end of the stream; a negative count has already failed the error check above.
    if (n <= 0) break;
    got.emplace_back(buffer.data(), static_cast<std::size_t>(n));
  }
  return got;
}

struct Case {
  const char* name;
  std::string_view head;
  std::string body;
  std::string_view tail;
};

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Each read of an answer fits in one of WebKit's messages, and the pieces are
// the whole text in order.
TEST(SchemeStream, AnAnswerGoesOutInPiecesThatFitAMessage) {
  // The empty case gives no pieces, the exact one gives a single 3840-byte piece, and one byte
  // over gives 3840 then 1. The record case repeats multi-byte UTF-8 text, so cuts may fall inside
  // a character; the check compares bytes.
  const std::vector<Case> cases = {
      {"empty", "", "", ""},
      {"small", "{\"ok\":true,\"value\":", "[1,2]", "}"},
      {"one piece exactly", "", std::string(kAnswerPieceBytes, 'x'), ""},
      {"one byte over a piece", "", std::string(kAnswerPieceBytes + 1, 'x'), ""},
      {"a page of a record", "{\"ok\":true,\"value\":", repeated("{\"why\":\"見開きで十分。\"},", 9000), "}"},
  };
  for (bool from_loop : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (from_loop ? ", from the loop" : ", blocking"));
      const std::string whole = std::string(c.head) + c.body + std::string(c.tail);
      GInputStream* stream = answer_stream(Envelope(c.head, c.body, c.tail));
      std::string joined;
      for (const std::string& piece : reads(stream, from_loop)) {
        EXPECT_LE(piece.size(), kAnswerPieceBytes);
        joined += piece;
      }
      // Dropping the only reference frees the moved body along with the stream.
      g_object_unref(stream);
      EXPECT_EQ(joined, whole);
    }
  }
}

}  // namespace
}  // namespace morv::window
