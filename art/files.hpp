#pragma once
// Small POSIX helpers: every descriptor is close-on-exec and owned by an Fd
// (base/fd.hpp), so a child started on another thread never inherits one.
#include "base/fd.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morv::art {

enum class Links { follow, refuse };

// The whole content of a regular file, or nothing when it cannot be read.
// With Links::refuse a link at the path itself is not followed and reads nothing.
std::optional<std::string> read_whole(const std::filesystem::path& path, Links links = Links::follow);

// What failed, with the path when there is one and the current errno's description.
std::string errno_text(std::string_view what, const std::filesystem::path& path = {});

}  // namespace morv::art
