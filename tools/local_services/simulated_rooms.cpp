/*
 * Runs the room service in the same process, on virtual time, in place of a real network. A
 * client's Transport and the service share a Link with one Lane each way; posting works out the
 * arrival time at once, and the receiver takes the item when the clock has reached it. Clients are
 * driven by poll and the service by catchUp, so both have to be called as the clock moves on.
 */
#include "local_services/simulated_rooms.h"

#include <cmath>

namespace kelvard {
namespace {

/// The IP, UDP and transport headers of a datagram.
constexpr size_t kHeaderBytes = 40;

enum class Signal { Open, Packet, Close };

}  // namespace

/// One direction of a connection.
class SimulatedRooms::Lane {
 public:
  struct Item {
    Signal signal;
    Bytes bytes;
  };

  void post(SimulatedNetwork& network, Signal signal, ByteView bytes = {}, Delivery delivery = Delivery::Reliable) {
    if (delivery == Delivery::Reliable) {
      // Nothing reliable overtakes an earlier reliable item: if one needed retries until 1.30, a
      // later one due at 1.05 also arrives at 1.30, and the multimap keeps equal times in order of
      // posting. Once a packet fails for good the time is infinite and stays so, which ends the
      // reliable traffic and makes isBroken true.
      lastReliable_ = std::max(lastReliable_, network.now + network.reliableTravelTime(wire::kSilenceSeconds));
      if (std::isfinite(lastReliable_)) items_.emplace(lastReliable_, Item{signal, {bytes.begin(), bytes.end()}});
    } else if (!network.losesPacket()) {
      // Unreliable items keep their order among themselves, but can pass a reliable one that is
      // held up.
      lastUnreliable_ = std::max(lastUnreliable_, network.now + network.travelTime());
      items_.emplace(lastUnreliable_, Item{signal, {bytes.begin(), bytes.end()}});
    }
  }

  std::optional<Item> take(double now) {
    if (items_.empty() || items_.begin()->first > now) return {};
    return std::move(items_.extract(items_.begin()).mapped());
  }

  /// A reliable packet could not be got through.
  bool isBroken() const { return std::isinf(lastReliable_); }

 private:
  std::multimap<double, Item> items_;  // by time of arrival
  double lastReliable_ = 0;
  double lastUnreliable_ = 0;
};

// Owned by the transport and by links_ together, so either side can let go while the other still
// takes what is under way.
struct SimulatedRooms::Link {
  std::string clientAddress;
  Lane toServer;
  Lane toClient;
  bool isUnplugged = false;
  bool isOver = false;  // for the server
  /// The real transport keeps a connection alive by itself, and gives up when that has failed for long enough.
  double lastAlive = 0;

  bool hasTimedOut(double now) const { return now - lastAlive > wire::kSilenceSeconds; }
};

class SimulatedRooms::Transport final : public RoomTransport {
 public:
  Transport(std::shared_ptr<SimulatedRooms> rooms, std::string address)
      : rooms_(std::move(rooms)), network_(*rooms_->network_), address_(std::move(address)) {}
  ~Transport() override { close(); }

  size_t bytesReceived = 0;
  std::function<void(ByteView)> watch;

  void unplug() {
    isUnplugged_ = true;
    // The flag on the link tells serve to stop refreshing lastAlive, so both ends notice by
    // silence. The transport's own flag carries over to later links.
    if (link_) link_->isUnplugged = true;
  }

  void open(const std::string&) override {
    close();
    state_ = State::Opening;
    deadline_ = now() + wire::kConnectSeconds;
    link_ = std::make_shared<Link>(Link{.clientAddress = address_, .isUnplugged = isUnplugged_, .lastAlive = now()});
    post(Signal::Open);
    // Without a running service nobody answers the link, and poll closes it after kConnectSeconds.
    if (rooms_->service_) rooms_->links_[++rooms_->lastConnection_] = link_;
  }

  void close() override {
    if (link_) {
      post(Signal::Close);
      link_->isUnplugged = true;
    }
    link_.reset();
    state_ = State::Closed;
  }

  State poll(const std::function<void(ByteView)>& receive) override {
    // The link is looked at anew in each round, because a Close or the receiver may have closed
    // the transport.
    while (const auto item = link_ && !isUnplugged_ ? link_->toClient.take(now()) : std::nullopt) {
      bytesReceived += item->bytes.size() + kHeaderBytes;
      if (item->signal == Signal::Open) state_ = State::Open;
      if (item->signal == Signal::Packet && watch) watch(item->bytes);
      if (item->signal == Signal::Packet) receive(item->bytes);
      if (item->signal == Signal::Close) close();
    }
    // lastAlive moves when serve runs, so catchUp has to come more often than kSilenceSeconds or
    // open links end here.
    if (link_ && (state_ == State::Opening ? now() > deadline_ : link_->hasTimedOut(now()))) close();
    return state_;
  }

  void send(ByteView packet, Delivery delivery) override { post(Signal::Packet, packet, delivery); }
  void flush() override {}
  double now() const override { return network_.now; }

 private:
  void post(Signal signal, ByteView bytes = {}, Delivery delivery = Delivery::Reliable) {
    if (!isUnplugged_) link_->toServer.post(network_, signal, bytes, delivery);
  }

  std::shared_ptr<SimulatedRooms> rooms_;
  SimulatedNetwork& network_;
  std::string address_;
  std::shared_ptr<Link> link_;
  State state_ = State::Closed;
  double deadline_ = 0;
  bool isUnplugged_ = false;
};

SimulatedRooms::SimulatedRooms(std::shared_ptr<SimulatedNetwork> network, OperatorLog log)
    : network_(std::move(network)), log_(std::move(log)) {}

std::shared_ptr<RoomTransport> SimulatedRooms::makeTransport(std::string clientAddress) {
  return std::make_shared<Transport>(shared_from_this(), std::move(clientAddress));
}

void SimulatedRooms::unplug(RoomTransport& transport) { dynamic_cast<Transport&>(transport).unplug(); }

size_t SimulatedRooms::bytesReceivedBy(const RoomTransport& transport) {
  return dynamic_cast<const Transport&>(transport).bytesReceived;
}

void SimulatedRooms::watchReceived(RoomTransport& transport, std::function<void(ByteView)> watch) {
  dynamic_cast<Transport&>(transport).watch = std::move(watch);
}

void SimulatedRooms::start() {
  if (!service_) service_.emplace(static_cast<RoomService::Wire&>(*this), log_);
}

void SimulatedRooms::stop() {
  // The clients hold their links too, so they can still receive this Close after links_ is
  // cleared.
  for (const auto& [connection, link] : links_) close(connection);
  links_.clear();
  service_.reset();
}

void SimulatedRooms::catchUp() {
  if (!service_) return;
  for (const auto& [connection, link] : links_) serve(connection, *link);
  if (network_->now >= nextTickAt_) {
    nextTickAt_ = network_->now + RoomService::kTickSeconds;
    service_->flush(network_->now);
  }
  // close marks a link and leaves it in the map, so the loop above can go on; the marked ones are
  // dropped here.
  std::erase_if(links_, [](const auto& entry) { return entry.second->isOver; });
}

void SimulatedRooms::serve(int connection, Link& link) {
  const double now = network_->now;
  // Whatever arrives behind a Close, or after the service has closed the link, is not read.
  while (const auto item = link.isOver ? std::nullopt : link.toServer.take(now)) {
    if (item->signal == Signal::Open) {
      service_->connect(connection, link.clientAddress, now);
      link.toClient.post(*network_, Signal::Open);
    }
    if (item->signal == Signal::Packet) service_->receive(connection, item->bytes, now);
    if (item->signal == Signal::Close) link.isOver = true;
  }
  const bool isCut = link.isUnplugged || link.toServer.isBroken() || link.toClient.isBroken();
  // With a loss of 1 not even a keep-alive would get through, so the silence grows as on a cut
  // line.
  if (!isCut && network_->conditions.loss < 1) link.lastAlive = now;
  if (link.hasTimedOut(now)) link.isOver = true;
  if (link.isOver) service_->disconnect(connection);
}

void SimulatedRooms::send(int connection, ByteView packet, Delivery delivery) {
  links_.at(connection)->toClient.post(*network_, Signal::Packet, packet, delivery);
}

void SimulatedRooms::close(int connection) {
  Link& link = *links_.at(connection);
  link.toClient.post(*network_, Signal::Close);
  link.isOver = true;
}

}  // namespace kelvard
