/*
 * Registers a custom URI scheme on a WebKit context whose handler serves either a waiting answer
 * from AnswerTickets or an embedded asset from the app config, each as a no-store response. serve
 * wraps respond so any exception still ends the request; respond turns the request path into a
 * ticket path or asset key and picks the answer, asset or error. The two finish overloads build
 * the response around an input stream. The Served pair is allocated once at registration and
 * deleted by WebKit's destroy callback.
 */
#include "window/asset_scheme.hpp"

#include "host/bridge.hpp"
#include "window/scheme_stream.hpp"

#include <string>

namespace morv::window {

namespace {

// Holds references only, so the config and tickets must outlive the context.
struct Served {
  const AppConfig& config;
  AnswerTickets& answers;
};

// Does not take over the caller's stream reference; each caller drops its own after this returns.
void finish(WebKitURISchemeRequest* request, int status, const char* reason, GInputStream* stream,
            std::size_t size, std::string_view type) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, std::string(type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", std::string(type).c_str());
  // no-store makes every load ask the scheme again instead of reusing a cached answer or asset.
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void finish(WebKitURISchemeRequest* request, int status, const char* reason, std::string body,
            std::string_view type) {
  GInputStream* stream = g_memory_input_stream_new();
  const std::size_t size = body.size();
  add_moved(stream, std::move(body));
  finish(request, status, reason, stream, size, type);
  g_object_unref(stream);
}

// WebKit reads the stream bit by bit between frames.
void finish_answer(WebKitURISchemeRequest* request, Envelope answer) {
  // Read before the envelope is moved into the stream.
  const std::size_t size = answer.size();
  GInputStream* stream = answer_stream(std::move(answer));
  finish(request, 200, "OK", stream, size, "application/json; charset=utf-8");
  g_object_unref(stream);
}

void respond(WebKitURISchemeRequest* request, Served& served) {
  const AppConfig& config = served.config;
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  // A missing or empty path becomes "/", which is then replaced by the configured start page: with
  // window.url "index.html" the key is "/index.html".
  std::string key = raw_path && *raw_path ? raw_path : "/";
  if (key == "/") key = "/" + config.window.url;

  // Ticket paths are tested before assets, so no asset under that prefix is ever served.
  if (key.starts_with(AnswerTickets::kPath)) {
    // A request whose URI is not on the app's origin gets the same 404 as a missing answer.
    auto answer = is_app_uri(uri, config.origin) ? served.answers.take(key) : std::nullopt;
    if (answer) return finish_answer(request, std::move(*answer));
    return finish(request, 404, "Not Found", "404 Not Found", "text/plain; charset=utf-8");
  }

  // Assets, too, are only found for the app's own origin; anything else looks missing.
  const AssetEntry* entry = is_app_uri(uri, config.origin) ? find_asset(config.assets, key) : nullptr;
  if (!entry) {
    return finish(request, 404, "Not Found", "404 Not Found: " + key, "text/plain; charset=utf-8");
  }
  auto bytes = decode_asset(*entry);
  // A stored asset that fails to decode answers 500, kept apart from the 404 of one that does not
  // exist.
  if (!bytes) {
    return finish(request, 500, "Internal Server Error", "corrupt asset: " + key,
                  "text/plain; charset=utf-8");
  }
  finish(request, 200, "OK", std::move(*bytes), content_type_for(key));
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  // Nothing may escape into the toolkit's loop, and the request must still end.
  try {
    respond(request, *static_cast<Served*>(data));
  } catch (...) {
    // The request is ended with an error so WebKit does not wait on it forever.
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "asset could not be served");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AppConfig& config, AnswerTickets& answers) {
  // The Served copy lives as long as the scheme registration; the lambda given as destroy callback
  // deletes it.
  webkit_web_context_register_uri_scheme(context, config.scheme.c_str(), serve, new Served{config, answers},
                                         [](gpointer served) { delete static_cast<Served*>(served); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Marked secure and CORS-enabled so the page treats the scheme like its own secure origin.
  webkit_security_manager_register_uri_scheme_as_secure(security, config.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config.scheme.c_str());
}

}  // namespace morv::window
