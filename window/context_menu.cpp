/*
 * Filters a WebKit context menu in place, removing the Back, Forward, Stop and Reload items and
 * every separator that would then stand at the top, next to another, or at the end.
 */
#include "window/context_menu.hpp"

#include <vector>

namespace morv::window {

namespace {

bool navigates(WebKitContextMenuItem* item) {
  switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      return true;
    default:
      return false;
  }
}

}  // namespace

gboolean keep_editing_items(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer) {
  // Collect first: removing while walking the list would skip items.
  std::vector<WebKitContextMenuItem*> drop;
  // Example: Back, Sep, Copy, Sep, Reload drops Back, drops the first Sep (nothing above it),
  // keeps Copy, remembers the second Sep, drops Reload, then drops the remembered Sep at the end,
  // leaving Copy.
  bool after_separator = true;  // a separator at the top separates nothing
  WebKitContextMenuItem* last_separator = nullptr;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    // Dropped items leave after_separator unchanged, so separators around them are judged as if
    // they were absent.
    if (navigates(item)) {
      drop.push_back(item);
    } else if (webkit_context_menu_item_is_separator(item)) {
      if (after_separator) drop.push_back(item);
      else last_separator = item;
      after_separator = true;
    } else {
      after_separator = false;
      last_separator = nullptr;
    }
  }
  if (last_separator) drop.push_back(last_separator);
  for (auto* item : drop) webkit_context_menu_remove(menu, item);
  // Returning TRUE for an empty menu stops WebKit from showing it.
  return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace morv::window
