#pragma once
// One HTTP(S) GET over libcurl, streaming the body to the caller. Only HTTPS,
// or plain HTTP to this machine's loopback address, is ever fetched; every
// address, each redirect's included, is parsed by libcurl and checked as parsed.
#include "updater/minisign.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morv::updater {

struct HttpOptions {
  long timeout_ms = 0;  // the whole transfer; 0 for none (a stalled one still ends)
  // Once, before the first piece of the body: its announced length, if any.
  std::function<void(std::optional<std::uint64_t>)> on_start;
  // Each piece of the body in order; false stops the transfer.
  std::function<bool(std::span<const std::uint8_t>)> on_bytes;
};

// The final status (2xx, or a 3xx without a place to go) of a finished
// transfer, or why it failed. Statuses from 400 up are failures; at most five
// redirects are followed.
Result<long, std::string> http_get(const std::string& url, const HttpOptions& options);

// HTTPS anywhere, HTTP only to 127.0.0.1, [::1] or localhost; never an
// address with user information.
bool url_allowed(std::string_view url);

}  // namespace morv::updater
