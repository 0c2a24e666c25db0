/*
 * Fetches a URL with libcurl and streams the body to the caller's callbacks. http_get first checks
 * the address with url_allowed, then sets up one easy handle whose write callback, write_body,
 * passes each chunk through a Transfer; the Transfer announces the start once, with the announced
 * length, and hands the bytes on. An on_bytes callback that returns false stops the download. The
 * result is the HTTP status, or a text saying why the fetch failed.
 */
#include "src/updater/http.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace morv::updater {

namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct Transfer {
  CURL* handle;
  const HttpOptions& options;
  bool started = false;
  bool stopped = false;

  void start() {
    if (started) return;
    started = true;
    curl_off_t length = -1;
    // This is read lazily at the first chunk, when the headers are in; -1 means no length was
    // announced, and it reaches on_start as nullopt.
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (options.on_start) {
      options.on_start(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
  }
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.start();
  std::size_t length = size * count;
  if (transfer.options.on_bytes &&
      !transfer.options.on_bytes({reinterpret_cast<const std::uint8_t*>(data), length})) {
    transfer.stopped = true;
    // Returning less than the chunk size makes curl abort the transfer; the stopped flag lets
    // http_get tell this stop apart from other write errors.
    return 0;
  }
  return length;
}

bool lower_starts_with(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool url_allowed(std::string_view url) {
  if (lower_starts_with(url, "https://")) return url.size() > 8;
  for (std::string_view loopback : {"http://127.0.0.1", "http://[::1]", "http://localhost"}) {
    if (lower_starts_with(url, loopback)) {
      auto rest = url.substr(loopback.size());
      if (rest.empty() || rest[0] == ':' || rest[0] == '/') return true;
    }
  }
  return false;
}

Parsed<long> http_get(const std::string& url, const HttpOptions& options) {
  if (!url_allowed(url)) return "HTTPS でない宛先には繋がない: " + url;
  static std::once_flag init;
  // libcurl's global setup runs once per process and is guarded against concurrent first calls.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) return std::string("通信の準備ができない");
  CURL* curl = handle.get();
  char error[CURL_ERROR_SIZE] = {};
  Transfer transfer{curl, options};
  bool loopback_http = !lower_starts_with(url, "https://");

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Plain http is allowed only when the URL itself is a loopback one; otherwise redirects are also
  // limited to https.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, loopback_http ? "http,https" : "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, loopback_http ? "http,https" : "https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "morvelta-updater");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
  // A transfer that stalls for a minute is given up, even without a time-out.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  if (options.timeout_ms > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeout_ms);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // This is checked before the stopped flag, because with FAILONERROR an error status ends the
  // transfer before any body reaches write_body.
  if (code == CURLE_HTTP_RETURNED_ERROR) return url + " が HTTP " + std::to_string(status) + " を返した";
  if (transfer.stopped) return std::string("受信を止めた");
  if (code != CURLE_OK) {
    std::string why = error[0] ? error : curl_easy_strerror(code);
    if (code == CURLE_OPERATION_TIMEDOUT) return "時間切れ: " + why;
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST) return "繋がらない: " + why;
    return "通信に失敗した: " + why;
  }
  // For an empty body write_body never runs, so on_start still fires here, once.
  transfer.start();  // an empty body still starts and finishes
  return status;
}

}  // namespace morv::updater
