/*
 * Serves an envelope's head, body and tail as one memory input stream whose read callback is cut
 * to at most kAnswerPieceBytes a call. The head and tail are referenced where they lie, so their
 * text must outlive the stream; the body is moved onto the heap and freed with the stream's data.
 */
#include "window/scheme_stream.hpp"

#include "host/answer_pages.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

// A memory stream whose reads, blocking or not, are cut to a piece.
struct MorvPieceStream {
  GMemoryInputStream parent;
};
struct MorvPieceStreamClass {
  GMemoryInputStreamClass parent_class;
};

G_DEFINE_TYPE(MorvPieceStream, morv_piece_stream, G_TYPE_MEMORY_INPUT_STREAM)

gssize read_piece(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
  // Only the count is cut, so an 8192-byte request becomes a read of at most 3840 bytes and the
  // rest comes in later reads.
  return G_INPUT_STREAM_CLASS(morv_piece_stream_parent_class)
      ->read_fn(stream, buffer, std::min(count, morv::window::kAnswerPieceBytes), cancellable, error);
}

void morv_piece_stream_class_init(MorvPieceStreamClass* type) { G_INPUT_STREAM_CLASS(type)->read_fn = read_piece; }

void morv_piece_stream_init(MorvPieceStream*) {}

void add_static(GInputStream* stream, std::string_view text) {
  // Static bytes point at the caller's text without copying it.
  GBytes* bytes = g_bytes_new_static(text.data(), text.size());
  g_memory_input_stream_add_bytes(G_MEMORY_INPUT_STREAM(stream), bytes);
  g_bytes_unref(bytes);
}

}  // namespace

namespace morv::window {

void add_moved(GInputStream* stream, std::string text) {
  // The heap string keeps the body alive at a fixed address for the GBytes that points into it;
  // the free function deletes it when the last reference to those bytes drops.
  auto* moved = new std::string(std::move(text));
  GBytes* bytes = g_bytes_new_with_free_func(
      moved->data(), moved->size(), [](gpointer p) { let_go(std::unique_ptr<std::string>(static_cast<std::string*>(p))); },
      moved);
  g_memory_input_stream_add_bytes(G_MEMORY_INPUT_STREAM(stream), bytes);
  g_bytes_unref(bytes);
}

GInputStream* answer_stream(Envelope answer) {
  // The caller owns this single reference.
  auto* stream = G_INPUT_STREAM(g_object_new(morv_piece_stream_get_type(), nullptr));
  add_static(stream, answer.head);
  add_moved(stream, std::move(answer.body));
  add_static(stream, answer.tail);
  return stream;
}

}  // namespace morv::window
