/*
 * Fetches one URL over HTTP(S) with a single libcurl easy handle, sending one request per hop and
 * following redirects itself. allowed_url parses and checks every address, the first and each
 * redirect target, before it is used. write_body receives the body and forwards it to on_bytes,
 * ignoring redirect bodies; it calls Transfer::start before the first piece so on_start fires
 * once. If on_bytes returns false, the transfer aborts and is reported as stopped. All hops share
 * one deadline, because each hop's time-out is set to whatever time is left.
 */
#include "updater/http.hpp"

#include "text/fill.hpp"
#include "updater/texts.hpp"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace morv::updater {

namespace {

constexpr int kMaxRedirects = 5;

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartDeleter {
  void operator()(char* part) const { curl_free(part); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Shared by http_get and write_body through CURLOPT_WRITEDATA. started keeps on_start to a single
// call across all hops, and stopped tells an abort by the caller apart from a libcurl failure.
struct Transfer {
  CURL* handle;
  const HttpOptions& options;
  bool started = false;
  bool stopped = false;

  void start() {
    if (started) return;
    started = true;
    curl_off_t length = -1;
    // Stays -1 when the server announced no length, which becomes nullopt.
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (options.on_start) {
      options.on_start(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
  }
};

bool is_redirect(long status) { return status >= 300 && status < 400; }

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::size_t length = size * count;
  // A redirect's own body is not the answer.
  long status = 0;
  // The status of the response being received right now. Returning the full length for a 3xx
  // throws its body away while libcurl carries on.
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (is_redirect(status)) return length;
  transfer.start();
  if (transfer.options.on_bytes &&
      !transfer.options.on_bytes({reinterpret_cast<const std::uint8_t*>(data), length})) {
    transfer.stopped = true;
    // A short count makes libcurl end the perform with a write error, which http_get reports as
    // stopped because it checks the flag first.
    return 0;
  }
  return length;
}

// Lowers only ASCII letters and leaves every other byte as it is.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One part of a parsed address; nothing when the address has none.
std::optional<std::string> part_of(CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  // A missing part or any libcurl error both give nothing.
  if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
  std::unique_ptr<char, PartDeleter> part(raw);
  return std::string(part.get());
}

// The address as libcurl will use it, or why it is never fetched.
Result<Url, std::string> allowed_url(const std::string& text) {
  Url url(curl_url());
  if (!url) return std::string(updater_texts::kUrlNotReady);
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return text::fill(updater_texts::kUrlUnreadable, {{"url", text}});
  }
  // Credentials in an address let its text name one host while another is reached.
  if (part_of(url.get(), CURLUPART_USER) || part_of(url.get(), CURLUPART_PASSWORD) ||
      part_of(url.get(), CURLUPART_OPTIONS)) {
    return std::string(updater_texts::kUrlWithUser);
  }
  auto scheme = lower(part_of(url.get(), CURLUPART_SCHEME).value_or(""));
  auto host = lower(part_of(url.get(), CURLUPART_HOST).value_or(""));
  // The host is compared as libcurl returns it, so an IPv6 loopback carries its brackets.
  bool loopback = host == "127.0.0.1" || host == "[::1]" || host == "localhost";
  if (scheme != "https" && !(scheme == "http" && loopback)) {
    return text::fill(updater_texts::kUrlNotHttps, {{"url", text}});
  }
  if (host.empty()) return text::fill(updater_texts::kUrlNoHost, {{"url", text}});
  return url;
}

}  // namespace

bool url_allowed(std::string_view url) { return allowed_url(std::string(url)).ok(); }

Result<long, std::string> http_get(const std::string& url, const HttpOptions& options) {
  static std::once_flag init;
  // std::call_once makes the global init run once per process, even when several threads call this
  // at once.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  // Locals are destroyed in reverse order, so declaring target before handle frees the handle
  // first.
  Url target;  // outlives the handle that points at it
  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) return std::string(updater_texts::kTransferNotReady);
  CURL* curl = handle.get();
  // Starts empty, so error[0] is nonzero only after libcurl has written a message into it.
  char error[CURL_ERROR_SIZE] = {};
  Transfer transfer{curl, options};

  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Turns statuses from 400 up into CURLE_HTTP_RETURNED_ERROR.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Redirects are followed here, one by one, so each address passes the same rule.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "morvelta-updater");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
  // A transfer that stalls for a minute is given up, even without a time-out.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  // The time-out covers the whole transfer, redirects included.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
  std::string current = url;
  // hop counts the redirects taken so far. A redirect seen at hop 5 fails, so at most five are
  // followed.
  for (int hop = 0;; ++hop) {
    auto parsed = allowed_url(current);
    if (!parsed) return std::move(parsed).error();
    target = std::move(parsed).value();
    curl_easy_setopt(curl, CURLOPT_CURLU, target.get());
    if (options.timeout_ms > 0) {
      // For example, with timeout_ms of 30000 and 12000 ms spent on a first hop, the second hop
      // gets 18000.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::string(updater_texts::kOutOfTime);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    }

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Checked first, because the status says more than the generic error would.
    if (code == CURLE_HTTP_RETURNED_ERROR) {
      return text::fill(updater_texts::kHttpStatus, {{"url", current}, {"status", status}});
    }
    // Checked before the general error branch, since an abort by the caller also shows up as a
    // write error from libcurl.
    if (transfer.stopped) return std::string(updater_texts::kStopped);
    if (code != CURLE_OK) {
      std::string why = error[0] ? error : curl_easy_strerror(code);
      if (code == CURLE_OPERATION_TIMEDOUT) return text::fill(updater_texts::kTimedOut, {{"why", why}});
      if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST) {
        return text::fill(updater_texts::kCannotConnect, {{"why", why}});
      }
      return text::fill(updater_texts::kTransferFailed, {{"why", why}});
    }
    const char* next = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
    // A 3xx with no Location falls through and is returned as the final status.
    if (is_redirect(status) && next) {
      if (hop == kMaxRedirects) return text::fill(updater_texts::kTooManyRedirects, {{"url", current}});
      current = next;
      continue;
    }
    transfer.start();  // an empty body still starts and finishes
    return status;
  }
}

}  // namespace morv::updater
