#pragma once
// The web view's right-click menu, cut down to what an author edits with.
#include <webkit/webkit.h>

namespace morv::window {

// "context-menu" handler: drops the navigation items (Back, Forward, Stop,
// Reload) and the separators they leave stranded, keeping the editing and
// spelling items; an emptied menu is not shown at all.
gboolean keep_editing_items(WebKitWebView* view, WebKitContextMenu* menu, WebKitHitTestResult* hit, gpointer data);

}  // namespace morv::window
