/*
 * Puts the account service behind an HTTP or HTTPS server. The constructor takes the port, and
 * `serve` then installs the service, registers the routes and starts the listening thread. A
 * request passes the check of its method and body, becomes a `WebCall`, and the service's
 * `WebAnswer` is written back as the response. Up to 16 pool threads do this at once, sharing one
 * service.
 */
#include "server/host/web_host.h"

#include <fmt/format.h>

#include "server/host/bounded_connection.h"

namespace kelvard {
namespace {

using httplib::Request;
using httplib::Response;
using Handling = httplib::Server::HandlerResponse;

constexpr std::string_view kCookie = "kelvard_session=";
constexpr size_t kMaxFormBytes = 4096;
constexpr size_t kThreads = 16;

std::string sessionIn(const std::string& cookies) {
  const size_t found = cookies.find(kCookie);
  if (found == std::string::npos) return {};
  const size_t start = found + kCookie.size();
  // In "a=1; kelvard_session=abc; b=2" the value starts at 21 and the semicolon is at 24, which
  // gives "abc". If no semicolon follows, the length is huge and `substr` stops at the end of the
  // text.
  return cookies.substr(start, cookies.find(';', start) - start);
}

WebCall callFrom(const Request& request) {
  // Wall-clock time, because session and reset expiries are stored in the database and must still
  // mean the same after a restart.
  const std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
  // Filled by position, so the order must follow the fields of `WebCall`.
  return {request.method == "POST", request.path, request.params, sessionIn(request.get_header_value("Cookie")),
          request.remote_addr,      now.count()};
}

void write(const WebAnswer& answer, bool secure, Response& response) {
  response.status = answer.status;
  response.set_content(answer.text, answer.isPage ? "text/html; charset=utf-8" : "text/plain; charset=utf-8");
  // Without a new session no cookie header is sent, and the browser keeps the cookie it has.
  if (answer.session.empty()) return;
  response.set_header("Set-Cookie",
                      fmt::format("{}{}; Path=/; Max-Age={}; HttpOnly; SameSite=Strict{}", kCookie, answer.session,
                                  AccountService::kSessionSeconds, secure ? "; Secure" : ""));
}

/// The library's size limit holds only for a plain body of a declared length, so no other kind is read.
Handling refuseUnboundedBodies(const Request& request, Response& response) {
  const bool isPlain = !request.has_header("Transfer-Encoding") && !request.has_header("Content-Encoding");
  if (request.method == "GET" || (request.method == "POST" && isPlain && request.has_header("Content-Length"))) {
    return Handling::Unhandled;
  }
  // A POST gets here for want of a plain body with a length (411), other methods because they are
  // not served (405).
  response.status = request.method == "POST" ? 411 : 405;
  return Handling::Handled;
}

/// The library's own options would share a port that is in use with whoever has it.
void allowQuickRestart(socket_t socket) {
  // Lets the port be bound again while connections of an earlier run are still in TIME_WAIT.
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::unique_ptr<httplib::Server> makeServer(const WebHost::Options& options) {
  if (options.certificate.empty()) return std::make_unique<BoundedServer<httplib::Server>>();
  auto server =
      std::make_unique<BoundedServer<httplib::SSLServer>>(options.certificate.c_str(), options.privateKey.c_str());
  // An SSL server whose certificate or key failed to load is still constructed, so it has to be
  // asked.
  if (server->is_valid()) return server;
  throw std::runtime_error(
      fmt::format("Cannot use the certificate {} with the key {}", options.certificate, options.privateKey));
}

}  // namespace

WebHost::WebHost(const Options& options) : isSecure_(!options.certificate.empty()), server_(makeServer(options)) {
  // The library takes ownership of the pool. Requests beyond the 16 threads wait in its queue.
  server_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  server_->set_socket_options(allowQuickRestart).set_pre_routing_handler(refuseUnboundedBodies);
  server_->set_payload_max_length(kMaxFormBytes);
  server_->set_default_headers({{"Cache-Control", "no-store"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Content-Type-Options", "nosniff"},
                                {"X-Frame-Options", "DENY"}});

  int port = options.port;
  // Binds as well as chooses, so `bind_to_port` below is skipped for port 0. A negative result
  // means failure.
  if (port == 0) port = server_->bind_to_any_port(options.address);
  if (port < 0 || (options.port != 0 && !server_->bind_to_port(options.address, port))) {
    throw std::runtime_error(
        fmt::format("Cannot listen on {}:{} (TCP): {}", options.address, options.port, std::strerror(errno)));
  }
  port_ = static_cast<uint16_t>(port);
}

WebHost::~WebHost() {
  // The order matters: `stop` makes the listener return, and the join waits for it. Both come
  // before the members are destroyed, while `service_` is still there for requests under way.
  server_->stop();
  if (listener_.joinable()) listener_.join();
}

void WebHost::serve(std::unique_ptr<AccountService> service) {
  // Must be in place before the listener starts, since the handlers reach the service through
  // `this`.
  service_ = std::move(service);
  const auto answer = [this](const Request& request, Response& response) {
    write(service_->answer(callFrom(request)), isSecure_, response);
  };
  // Routes are tried in the order they were added, so this one has to come before the pattern that
  // would also match it.
  server_->Get("/status", [](const Request&, Response& response) { response.set_content("kelvard\n", "text/plain"); });
  // A path of more than 200 characters matches no route and gets the library's 404.
  server_->Get(".{0,200}", answer).Post(".{0,200}", answer);
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping it does nothing until it runs.
  while (!server_->is_running()) std::this_thread::yield();
}

}  // namespace kelvard
