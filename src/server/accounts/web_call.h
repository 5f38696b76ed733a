#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace kelvard {

/// Ends a script with a status other than success and a line for the player.
class WebRefusal : public std::runtime_error {
 public:
  WebRefusal(int code, const std::string& line) : std::runtime_error(line), status(code) {}
  int status;
};

/// A request, as the scripts see it.
struct WebCall {
  static constexpr size_t kMaxFieldBytes = 254;

  bool isPost = true;
  std::string path;
  std::multimap<std::string, std::string> fields;
  std::string session;  // the cookie's value
  std::string address;  // the client's
  double now = 0;       // seconds since 1970

  int64_t wholeSeconds() const { return static_cast<int64_t>(now); }
  bool has(const std::string& name) const { return fields.contains(name); }

  // Each refuses with 400 unless the field is there once and is well-formed.

  /// Not empty, and without control characters.
  const std::string& text(const std::string& name) const;
  const std::string& email(const std::string& name) const;
  /// A whole number that the game can hold, from 0.
  int64_t counter(const std::string& name) const;
  /// The same from decimal text, whose fraction is cut off.
  int64_t amount(const std::string& name) const;
};

struct WebAnswer {
  std::string text;
  int status = 200;
  bool isPage = false;  // HTML
  std::string session;  // to set as the cookie
};

}  // namespace kelvard
