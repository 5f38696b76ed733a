/*
 * Queues mails and sends them one after another over SMTP with libcurl. `post` adds to the queue
 * under the mutex and wakes the worker thread, which takes a mail out, releases the mutex and
 * delivers it. A mail that fails is logged and not tried again, and those still queued when the
 * mailer is destroyed are not sent.
 */
#include "server/host/mailer.h"

#include <curl/curl.h>
#include <fmt/chrono.h>
#include <spdlog/spdlog.h>

#include <cstring>

namespace kelvard {
namespace {

constexpr size_t kMaxQueuedMails = 1000;
constexpr long kTimeLimit = 20;  // seconds

std::string composed(const Mail& mail, const std::string& from) {
  std::string text =
      fmt::format("Date: {:%a, %d %b %Y %H:%M:%S} +0000\r\nFrom: Kelvard <{}>\r\nTo: <{}>\r\nSubject: {}\r\n\r\n",
                  fmt::gmtime(std::time(nullptr)), from, mail.to, mail.subject);
  // Mail lines end in CRLF, so "a\nb" becomes "a\r\nb". Bodies must come with bare line feeds, or
  // the carriage return would be doubled.
  for (const char letter : mail.body) text += letter == '\n' ? std::string("\r\n") : std::string(1, letter);
  return text;
}

// libcurl calls this repeatedly for the next piece. The view behind `source` shrinks by what was
// copied, and the 0 returned once it is empty marks the end of the mail.
size_t readFrom(char* buffer, size_t size, size_t count, void* source) {
  auto& rest = *static_cast<std::string_view*>(source);
  const size_t taken = rest.copy(buffer, size * count);
  rest.remove_prefix(taken);
  return taken;
}

}  // namespace

Mailer::Mailer(Options options) : options_(std::move(options)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Started last, when libcurl is set up. `worker_` is also the last member, so it is stopped and
  // joined before the queue and mutex it uses are destroyed.
  worker_ = std::jthread([this](const std::stop_token& stop) { work(stop); });
}

void Mailer::post(Mail mail) {
  const std::lock_guard lock(mutex_);
  // When the queue is full the new mail is dropped, and those already waiting stay.
  if (queue_.size() >= kMaxQueuedMails) return spdlog::error("A mail was dropped: too many are waiting");
  queue_.push_back(std::move(mail));
  posted_.notify_one();
}

void Mailer::work(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  // The wait also returns true when a stop comes while mails are queued, hence the second test.
  while (posted_.wait(lock, stop, [&] { return !queue_.empty(); }) && !stop.stop_requested()) {
    const Mail mail = std::move(queue_.front());
    queue_.pop_front();
    // Delivery can take up to the time limit, and `post` must not wait for it.
    lock.unlock();
    deliver(mail);
    lock.lock();
  }
}

void Mailer::deliver(const Mail& mail) const {
  const std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(curl_slist_append(nullptr, mail.to.c_str()),
                                                                      curl_slist_free_all);
  // Declared after the recipients and so destroyed before them: libcurl keeps a pointer to that
  // list and does not copy it.
  const std::unique_ptr<CURL, void (*)(CURL*)> transfer(curl_easy_init(), curl_easy_cleanup);
  const std::string text = composed(mail, options_.from);
  std::string_view unsent = text;

  CURL* handle = transfer.get();
  curl_easy_setopt(handle, CURLOPT_URL, options_.server.c_str());
  curl_easy_setopt(handle, CURLOPT_DEFAULT_PROTOCOL, "smtp");
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // With a login, the transfer fails rather than send the password unencrypted. Without one, TLS
  // is used if the server offers it.
  curl_easy_setopt(handle, CURLOPT_USE_SSL, long{options_.user.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL});
  if (!options_.user.empty()) {
    curl_easy_setopt(handle, CURLOPT_USERNAME, options_.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, options_.password.c_str());
  }
  curl_easy_setopt(handle, CURLOPT_MAIL_FROM, options_.from.c_str());
  curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, readFrom);
  // libcurl keeps this pointer, so `unsent` and the text it views must live until the transfer is
  // done.
  curl_easy_setopt(handle, CURLOPT_READDATA, &unsent);
  // Covers the whole transfer, and so also bounds how long destroying the mailer waits for a mail
  // under way.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTimeLimit);
  // Keeps libcurl from using signals for its timeouts, which is not safe with several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(handle);
  if (result != CURLE_OK) spdlog::error("A mail could not be sent: {}", curl_easy_strerror(result));
}

}  // namespace kelvard
