#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvard {

inline constexpr int kWebTimeLimit = 15;  // seconds

struct FormField {
  std::string name;
  std::string value;
};

/// One request and, once it is done, its outcome.
struct WebExchange {
  std::string url;
  /// With a form it is a post, without one a get.
  std::optional<std::vector<FormField>> form;

  bool isDone = false;
  int status = 0;  // 0 if no reply came
  std::string text;
  std::string transportError;
};

/// The device that makes web requests. It keeps the cookies that it is given for as long as it lives.
class WebDevice {
 public:
  virtual ~WebDevice() = default;

  /// Does not wait. A later `poll` completes the exchange, within the time limit.
  virtual void start(std::shared_ptr<WebExchange> exchange) = 0;
  virtual void poll() = 0;
};

/// Speaks HTTP and HTTPS. Certificates are checked against the system's authorities, or against those in the file.
std::shared_ptr<WebDevice> makeHttpDevice(std::filesystem::path authorities = {});

}  // namespace kelvard
