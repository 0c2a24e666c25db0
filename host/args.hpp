#pragma once
// Reading one call's arguments by key into typed values. A missing or
// ill-typed argument becomes the rejection text naming the call and the key.
#include "host/answer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

class Args {
 public:
  Args(std::string_view command, const Json& object) : command_(command), object_(object) {}

  Result<std::string, Failure> text(const char* key) const;
  // Missing or null reads as nothing.
  Result<std::optional<std::string>, Failure> optional_text(const char* key) const;
  Result<std::vector<std::string>, Failure> texts(const char* key) const;
  // Present and an array; its elements are read by the caller.
  Result<const Json*, Failure> array(const char* key) const;
  Result<std::int64_t, Failure> integer(const char* key) const;
  // Missing or null reads as nothing; otherwise a finite number in [low, high].
  Result<std::optional<double>, Failure> optional_number(const char* key, double low, double high) const;

  Failure invalid(std::string_view key, std::string_view why) const;

 private:
  const Json* member(const char* key) const;

  std::string_view command_;
  const Json& object_;
};

// The shell's own rejection text.
std::string not_found_text(std::string_view command);

}  // namespace morv
