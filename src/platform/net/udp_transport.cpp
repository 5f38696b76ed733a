/*
 * Connects to a room server over UDP without blocking the caller. `open` starts a name lookup on
 * its own thread, and each `poll` then moves things along: it dials once the address is there,
 * lets the host deliver packets and connection changes through the listener methods, and closes an
 * attempt that has run out of time.
 */
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include "platform/net/room_transport.h"
#include "platform/scene/log.h"
#include "protocol/limits.h"
#include "protocol/udp_host.h"

namespace kelvard {
namespace {

/// On a thread that nobody waits for, as a name server may take many seconds to give up.
std::future<std::optional<Endpoint>> lookUp(const std::string& address) {
  std::packaged_task task([address] { return Endpoint::resolve(address, wire::kDefaultRoomPort); });
  auto result = task.get_future();
  std::thread(std::move(task)).detach();
  return result;
}

class UdpTransport final : public RoomTransport, private UdpHost::Listener {
 public:
  ~UdpTransport() override { close(); }

  void open(const std::string& address) override {
    close();
    state_ = State::Opening;
    deadline_ = now() + wire::kConnectSeconds;
    lookup_ = lookUp(address);
  }

  void close() override {
    if (host_) host_->closeAll();
    host_.reset();
    // Does not wait for a lookup still under way: a packaged task's future can be dropped at once,
    // and the thread finishes by itself.
    lookup_ = {};
    state_ = State::Closed;
  }

  State poll(const std::function<void(ByteView)>& receive) override {
    // `get` leaves the future invalid, so one lookup leads to one dial.
    if (lookup_.valid() && lookup_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) dial(lookup_.get());
    receive_ = &receive;
    if (host_) host_->poll(*this);
    if (state_ == State::Opening && now() > deadline_) close();
    return state_;
  }

  // Needs the host that `dial` makes and `close` destroys, so it must not be called before the one
  // or after the other.
  void send(ByteView packet, Delivery delivery) override { host_->send(peer_, packet, delivery); }
  void flush() override { host_->flush(); }

  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

 private:
  void dial(const std::optional<Endpoint>& server) {
    if (!server) return close();
    try {
      host_.emplace(std::nullopt, 1, 2 * wire::kMaxServerMessageBytes);
      peer_ = host_->connect(*server);
      // The time allowed starts afresh here, so a slow lookup takes nothing from the connecting.
      deadline_ = now() + wire::kConnectSeconds;
    } catch (const std::system_error& failure) {
      logWarning("Cannot open a socket: {}", failure.what());
      close();
    }
  }

  void onConnected(UdpHost::Peer) override { state_ = State::Open; }
  void onPacket(UdpHost::Peer, ByteView packet) override { (*receive_)(packet); }
  // Only notes the state: this runs inside the host's own `poll`, and `close` would destroy the
  // host in the middle of it.
  void onDisconnected(UdpHost::Peer) override { state_ = State::Closed; }

  State state_ = State::Closed;
  double deadline_ = 0;
  std::future<std::optional<Endpoint>> lookup_;
  std::optional<UdpHost> host_;
  UdpHost::Peer peer_ = 0;
  const std::function<void(ByteView)>* receive_ = nullptr;  // only during a poll
};

}  // namespace

std::shared_ptr<RoomTransport> makeUdpTransport() { return std::make_shared<UdpTransport>(); }

}  // namespace kelvard
