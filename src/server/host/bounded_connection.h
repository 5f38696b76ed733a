#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>

namespace kelvard {

/// An accepted connection that yields one small request and then no more. The HTTP library's own reads headers of any
/// size for any length of time.
class BoundedConnection final : public httplib::Stream {
 public:
  /// Owns the socket. With a context, it speaks TLS.
  BoundedConnection(socket_t socket, SSL_CTX* tls);
  ~BoundedConnection() override;

  bool is_readable() const override { return isOpen_; }
  bool is_writable() const override { return isOpen_; }
  ssize_t read(char* buffer, size_t size) override;
  ssize_t write(const char* bytes, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 private:
  socket_t socket_;
  std::unique_ptr<SSL, void (*)(SSL*)> tls_{nullptr, SSL_free};
  std::chrono::steady_clock::time_point deadline_;
  size_t bytesRead_ = 0;
  bool isOpen_ = true;
};

/// An `httplib::Server` or `httplib::SSLServer` that answers one request on each connection, within those bounds.
template <class Server>
class BoundedServer final : public Server {
 public:
  using Server::Server;

 private:
  bool process_and_close_socket(socket_t socket) override {
    SSL_CTX* tls = nullptr;
    if constexpr (std::is_same_v<Server, httplib::SSLServer>) tls = this->ssl_context();
    BoundedConnection connection(socket, tls);
    bool isClosed = false;
    return this->process_request(connection, true, isClosed, nullptr);
  }
};

}  // namespace kelvard
