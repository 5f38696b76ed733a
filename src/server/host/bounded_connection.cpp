/*
 * Wraps an accepted socket, plain or TLS, as a stream for the HTTP library, with limits on bytes,
 * total time and silence. The constructor sets the timeouts and does the TLS handshake; if that
 * fails, `isOpen_` stays false and reads and writes return -1. The destructor ends the connection
 * and closes the socket.
 */
#include "server/host/bounded_connection.h"

#include <array>

namespace kelvard {
namespace {

constexpr size_t kMaxRequestBytes = 16 << 10;
// Runs from construction, so the handshake counts towards it.
constexpr std::chrono::seconds kTimeLimit(10);
constexpr timeval kLongestSilence{.tv_sec = 5, .tv_usec = 0};

// Takes `getpeername` or `getsockname`, which share a signature, to serve both ends. On failure
// `ip` and `port` keep what the caller put there.
void describeEnd(socket_t socket, decltype(&getpeername) getName, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> service{};
  if (getName(socket, generic, &length) != 0) return;
  getnameinfo(generic, length, host.data(), host.size(), service.data(), service.size(),
              NI_NUMERICHOST | NI_NUMERICSERV);
  ip = host.data();
  port = std::atoi(service.data());
}

}  // namespace

BoundedConnection::BoundedConnection(socket_t socket, SSL_CTX* tls)
    : socket_(socket), deadline_(std::chrono::steady_clock::now() + kTimeLimit) {
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    setsockopt(socket, SOL_SOCKET, option, &kLongestSilence, sizeof kLongestSilence);
  }
  if (!tls) return;
  tls_.reset(SSL_new(tls));
  // The socket's timeouts are already set here, so a client that falls silent during the handshake
  // cannot hold the thread for good.
  isOpen_ = tls_ && SSL_set_fd(tls_.get(), socket) == 1 && SSL_accept(tls_.get()) == 1;
}

BoundedConnection::~BoundedConnection() {
  // A TLS farewell may be sent only after a completed handshake, and must go out before the socket
  // is shut down.
  if (tls_ && isOpen_) SSL_shutdown(tls_.get());
  shutdown(socket_, SHUT_RDWR);
  close(socket_);
}

ssize_t BoundedConnection::read(char* buffer, size_t size) {
  // Both limits are tested before a read, not during it: at 16383 bytes one more read is allowed,
  // at 16384 none.
  if (!isOpen_ || bytesRead_ >= kMaxRequestBytes || std::chrono::steady_clock::now() > deadline_) return -1;
  const ssize_t count = tls_ ? SSL_read(tls_.get(), buffer, static_cast<int>(size)) : recv(socket_, buffer, size, 0);
  if (count > 0) bytesRead_ += static_cast<size_t>(count);
  return count;
}

ssize_t BoundedConnection::write(const char* bytes, size_t size) {
  if (!isOpen_) return -1;
  const ssize_t count = tls_ ? SSL_write(tls_.get(), bytes, static_cast<int>(size)) : send(socket_, bytes, size, 0);
  // A result of 0 for a non-empty write becomes -1, so that the caller sees a failure and not
  // progress.
  return count > 0 || size == 0 ? count : -1;
}

void BoundedConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  describeEnd(socket_, getpeername, ip, port);
}

void BoundedConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  describeEnd(socket_, getsockname, ip, port);
}

}  // namespace kelvard
