#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/timed_sequence.h"
#include "platform/web/web_device.h"

namespace kelvard {

/// Fields in the order they are added.
class WebForm {
 public:
  WebForm& add(std::string name, std::string value);
  WebForm& add(std::string name, int value) { return add(std::move(name), std::to_string(value)); }
  const std::vector<FormField>& fields() const { return fields_; }

 private:
  std::vector<FormField> fields_;
};

/// A request that is under way from the moment it is made, and goes on even if nobody keeps it. It fails after 15 s.
///
///     const WebRequest login = WebRequest::post(url, WebForm().add("email", email).add("password", password));
///     co_await login;
///     if (login.failed()) show(login.error());
class WebRequest {
 public:
  static WebRequest get(std::string url);
  static WebRequest post(std::string url, const WebForm& form);

  bool isDone() const { return exchange_->isDone; }
  Wait operator co_await() const;

  /// No reply came, or one whose status is not a success.
  bool failed() const { return isDone() && exchange_->status / 100 != 2; }
  /// A line for the player; empty unless it failed.
  std::string error() const;
  int status() const { return exchange_->status; }
  const std::string& text() const { return exchange_->text; }

 private:
  explicit WebRequest(WebExchange exchange);

  std::shared_ptr<WebExchange> exchange_;
};

/// For the frame loop.
void pollWebRequests();

}  // namespace kelvard
