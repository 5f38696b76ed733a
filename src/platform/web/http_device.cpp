/*
 * Runs web requests side by side on libcurl's multi interface without blocking the caller. `start`
 * configures a transfer and queues it; each `poll` moves the transfers along and passes the
 * completed ones to `finish`, which writes the outcome into the shared `WebExchange`. `running_`
 * owns both the transfer and a share of its exchange until then. The transfers use one cookie
 * store that has no lock functions, so the device belongs on a single thread.
 */
#include <curl/curl.h>

#include <map>

#include "platform/web/web_device.h"

namespace kelvard {
namespace {

constexpr size_t kMaxReplyBytes = 1 << 20;

template <auto kCleanUp>
struct CleanUp {
  void operator()(auto* handle) const { kCleanUp(handle); }
};
using Transfer = std::unique_ptr<CURL, CleanUp<curl_easy_cleanup>>;

std::string escaped(const std::string& text) {
  const std::unique_ptr<char, CleanUp<curl_free>> result(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
  return result ? result.get() : "";
}

std::string encoded(const std::vector<FormField>& form) {
  std::string body;
  // Names and values are escaped one by one, so separators inside them survive: a = "x y" and b =
  // "1&2" give a=x%20y&b=1%262.
  for (const FormField& field : form)
    body += (body.empty() ? "" : "&") + escaped(field.name) + "=" + escaped(field.value);
  return body;
}

size_t appendReply(char* data, size_t, size_t size, void* reply) {
  auto& text = *static_cast<std::string*>(reply);
  // Returning less than `size` makes curl abort the transfer with an error, and `finish` then
  // drops the partial text. A reply of exactly 1048576 bytes still fits.
  if (text.size() + size > kMaxReplyBytes) return 0;
  text.append(data, size);
  return size;
}

class HttpDevice final : public WebDevice {
 public:
  explicit HttpDevice(std::filesystem::path authorities) : authorities_(std::move(authorities)) {
    curl_share_setopt(cookies_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }

  ~HttpDevice() override {
    // Handles have to leave the multi handle before they are cleaned up, which happens when
    // `running_` is destroyed.
    for (const auto& [handle, running] : running_) curl_multi_remove_handle(multi_.get(), handle);
  }

  void start(std::shared_ptr<WebExchange> exchange) override {
    CURL* handle = curl_easy_init();
    if (!handle) throw std::bad_alloc();
    configure(handle, *exchange);
    // Curl holds a raw pointer to the exchange's text, so the entry keeps the exchange alive even
    // if the caller lets go of it.
    running_[handle] = {Transfer(handle), std::move(exchange)};
    curl_multi_add_handle(multi_.get(), handle);
  }

  void poll() override {
    if (running_.empty()) return;
    int count = 0;
    curl_multi_perform(multi_.get(), &count);
    // Both values are copied into the call, since the message is no longer valid once `finish`
    // removes its handle.
    while (const CURLMsg* news = curl_multi_info_read(multi_.get(), &count))
      finish(news->easy_handle, news->data.result);
  }

 private:
  struct Running {
    Transfer transfer;
    std::shared_ptr<WebExchange> exchange;
  };

  /// Redirects are not followed, so a form never goes anywhere but to the configured address.
  void configure(CURL* handle, WebExchange& exchange) const {
    curl_easy_setopt(handle, CURLOPT_URL, exchange.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authorities_.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, authorities_.c_str());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long{kWebTimeLimit});
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Otherwise giving up a request waits for its name lookup, and the frame with it.
    curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(handle, CURLOPT_SHARE, cookies_.get());
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange.text);
    // Curl makes its own copy here, because the encoded string is gone at the end of the
    // statement. Setting the fields also turns the request into a post.
    if (exchange.form) curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, encoded(*exchange.form).c_str());
  }

  void finish(CURL* handle, CURLcode result) {
    WebExchange& exchange = *running_.at(handle).exchange;
    exchange.isDone = true;
    // A reply such as 404 arrives here too; only a transfer that itself broke down leaves the
    // status at 0.
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
      exchange.status = static_cast<int>(status);
    } else {
      exchange.text.clear();
      exchange.transportError = curl_easy_strerror(result);
    }
    curl_multi_remove_handle(multi_.get(), handle);
    // Comes last, because it cleans up the handle and may free the exchange that was used above.
    running_.erase(handle);
  }

  std::filesystem::path authorities_;
  // Members are destroyed in reverse order, so the transfers go first, then the multi handle, and
  // the cookie store that they use last.
  std::unique_ptr<CURLSH, CleanUp<curl_share_cleanup>> cookies_{curl_share_init()};
  std::unique_ptr<CURLM, CleanUp<curl_multi_cleanup>> multi_{curl_multi_init()};
  std::map<CURL*, Running> running_;
};

}  // namespace

std::shared_ptr<WebDevice> makeHttpDevice(std::filesystem::path authorities) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return std::make_shared<HttpDevice>(std::move(authorities));
}

}  // namespace kelvard
