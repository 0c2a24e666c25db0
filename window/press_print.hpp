#pragma once
// Printing from the web view. WebKitGTK's own dialog starts on the system's
// default paper and ignores the print style's @page size, so a press sheet
// came out drawn in a corner of A4; here the dialog starts on exactly the
// paper the page asks for, with no margins.
#include <webkit/webkit.h>

namespace morv::window {

// Takes over the view's print requests (window.print()) and keeps background
// graphics in print.
void handle_print_requests(WebKitWebView* view);

}  // namespace morv::window
