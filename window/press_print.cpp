#include "window/press_print.hpp"

#include "host/paper.hpp"

#include <cstdio>
#include <optional>

namespace morv::window {

namespace {

// The size of the last unnamed @page rule that applies in print, as the
// page's style sheets hold it; null when none names one.
constexpr const char* kPageSizeScript = R"JS((() => {
  const printing = (media) =>
    media.length === 0 || Array.from(media).some((m) => /^(only\s+)?(print|all)\b/i.test(m.trim()));
  let size = null;
  const visit = (rules) => {
    for (const rule of rules) {
      if (rule instanceof CSSPageRule) {
        if (!rule.selectorText) size = rule.style.getPropertyValue('size') || size;
      } else if (rule instanceof CSSMediaRule) {
        if (printing(rule.media)) visit(rule.cssRules);
      } else if (rule.cssRules) {
        visit(rule.cssRules);
      }
    }
  };
  for (const sheet of document.styleSheets) {
    if (printing(sheet.media)) visit(sheet.cssRules);
  }
  return size;
})())JS";

// Set on the view from a print request until its dialog has closed.
constexpr const char* kPrintingKey = "morv-printing";

GtkPageSetup* sheet_setup(const PaperMm& paper) {
  // The dialog tells papers apart by name, so each size gets its own.
  char name[64];
  char label[64];
  std::snprintf(name, sizeof name, "morvelta_%gx%gmm", paper.width, paper.height);
  std::snprintf(label, sizeof label, "%g × %g mm", paper.width, paper.height);
  GtkPaperSize* size = gtk_paper_size_new_custom(name, label, paper.width, paper.height, GTK_UNIT_MM);
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(setup, size);
  gtk_page_setup_set_top_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, 0, GTK_UNIT_MM);
  gtk_paper_size_free(size);
  return setup;
}

void run_dialog(WebKitWebView* view, const std::optional<PaperMm>& paper) {
  GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view));
  if (!GTK_IS_WINDOW(root)) return;  // the window is going away
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  if (paper) {
    GtkPageSetup* setup = sheet_setup(*paper);
    webkit_print_operation_set_page_setup(operation, setup);
    g_object_unref(setup);
  }
  if (webkit_print_operation_run_dialog(operation, GTK_WINDOW(root)) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    g_object_unref(operation);
    return;
  }
  // The pages are drawn after the dialog has closed; keep the operation until then.
  g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
}

void on_page_size(GObject* source, GAsyncResult* result, gpointer) {
  auto* view = WEBKIT_WEB_VIEW(source);
  std::optional<PaperMm> paper;
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, &error)) {
    if (jsc_value_is_string(value)) {
      char* text = jsc_value_to_string(value);
      paper = page_size_mm(text ? text : "");
      g_free(text);
    }
    g_object_unref(value);
  }
  // A page whose styles cannot be read still gets the dialog, on its default paper.
  g_clear_error(&error);
  run_dialog(view, paper);
  g_object_set_data(G_OBJECT(view), kPrintingKey, nullptr);
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation*, gpointer) {
  // window.print() returns as soon as this handler does, so a second request
  // (a double click) could open a second dialog over the first.
  if (g_object_get_data(G_OBJECT(view), kPrintingKey)) return TRUE;
  g_object_set_data(G_OBJECT(view), kPrintingKey, GINT_TO_POINTER(1));
  // The page waits inside window.print() until this handler returns, so its
  // styles can only be read afterwards; the dialog follows from that answer.
  webkit_web_view_evaluate_javascript(view, kPageSizeScript, -1, nullptr, nullptr, nullptr, on_page_size, nullptr);
  return TRUE;
}

}  // namespace

void handle_print_requests(WebKitWebView* view) {
  webkit_settings_set_print_backgrounds(webkit_web_view_get_settings(view), TRUE);
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

}  // namespace morv::window
