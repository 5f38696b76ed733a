/*
 * Starts web requests on the application's device and reports how they ended. A request and the
 * device share one exchange: `pollWebRequests` lets the device complete it, and the request only
 * reads it.
 */
#include "platform/web/web_request.h"

#include "platform/scene/application.h"

namespace kelvard {
namespace {

/// Our services explain a refusal in one short line; a proxy's error page is not for the player.
bool isPlainLine(const std::string& text) {
  return !text.empty() && text.size() <= 120 && text.find_first_of("<\n") == std::string::npos;
}

}  // namespace

WebForm& WebForm::add(std::string name, std::string value) {
  fields_.push_back({std::move(name), std::move(value)});
  return *this;
}

WebRequest WebRequest::get(std::string url) { return WebRequest({.url = std::move(url)}); }

WebRequest WebRequest::post(std::string url, const WebForm& form) {
  return WebRequest({.url = std::move(url), .form = form.fields()});
}

WebRequest::WebRequest(WebExchange exchange) : exchange_(std::make_shared<WebExchange>(std::move(exchange))) {
  if (WebDevice* device = application().devices().web.get()) {
    device->start(exchange_);
  } else {
    // Done with status 0, the request counts as failed at once, and waiting for it ends without a
    // poll.
    exchange_->isDone = true;
    exchange_->transportError = "There is no network";
  }
}

Wait WebRequest::operator co_await() const {
  // The wait holds its own share of the exchange, so it may outlive the request.
  return until([exchange = exchange_] { return exchange->isDone; });
}

std::string WebRequest::error() const {
  if (!failed()) return {};
  if (status() == 0) return exchange_->transportError;
  // A 403 with the text "Wrong password" shows that text; an HTML page gives the general line.
  return isPlainLine(text()) ? text() : fmt::format("The server answered with status {}", status());
}

void pollWebRequests() {
  if (WebDevice* device = application().devices().web.get()) device->poll();
}

}  // namespace kelvard
