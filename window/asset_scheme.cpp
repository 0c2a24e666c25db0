#include "window/asset_scheme.hpp"

#include "host/bridge.hpp"

#include <string>

namespace morv::window {

namespace {

void finish(WebKitURISchemeRequest* request, int status, const char* reason, std::string body,
            std::string_view type) {
  auto* moved = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(moved->data(), moved->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, moved);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, std::string(type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", std::string(type).c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void respond(WebKitURISchemeRequest* request, const AppConfig& config) {
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  std::string key = raw_path && *raw_path ? raw_path : "/";
  if (key == "/") key = "/" + config.window.url;

  const AssetEntry* entry = is_app_uri(uri, config.origin) ? find_asset(config.assets, key) : nullptr;
  if (!entry) {
    return finish(request, 404, "Not Found", "404 Not Found: " + key, "text/plain; charset=utf-8");
  }
  auto bytes = decode_asset(*entry);
  if (!bytes) {
    return finish(request, 500, "Internal Server Error", "corrupt asset: " + key,
                  "text/plain; charset=utf-8");
  }
  finish(request, 200, "OK", std::move(*bytes), content_type_for(key));
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  // Nothing may escape into the toolkit's loop, and the request must still end.
  try {
    respond(request, *static_cast<const AppConfig*>(data));
  } catch (...) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "asset could not be served");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AppConfig& config) {
  webkit_web_context_register_uri_scheme(context, config.scheme.c_str(), serve,
                                         const_cast<AppConfig*>(&config), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, config.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config.scheme.c_str());
}

}  // namespace morv::window
