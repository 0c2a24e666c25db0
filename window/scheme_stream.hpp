#pragma once
// The streams the app's scheme serves its texts from.
#include "host/envelope.hpp"

#include <gio/gio.h>

#include <string>

namespace morv::window {

// The most an answer's stream hands out in one read. WebKit reads a scheme's
// body 8 KiB at a time and sends each piece to the web process in a message of
// its own; a message over 4 KiB travels in a shared memory file made, mapped
// and unmapped for it alone, one per piece of a large record, and each
// unmapping interrupts every thread of both processes. A piece this size
// travels inside its message (bench/host/README.md has the counts).
inline constexpr gsize kAnswerPieceBytes = 3840;

// Owned by the stream from here on; never copied. Its memory goes back to the
// system as soon as WebKit has read it.
void add_moved(GInputStream* stream, std::string text);

// A new stream of the envelope's text, in its pieces: the record's text is
// never joined into one copy, and no read hands out more than
// kAnswerPieceBytes.
GInputStream* answer_stream(Envelope answer);

}  // namespace morv::window
