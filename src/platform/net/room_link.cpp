/*
 * Joins the codec, the transport and the clock through two queues: messages wait in the outbox
 * until a flush, and arrivals wait in the inbox until they are taken one by one. Pings and their
 * answers are dealt with in here and do not reach the reader.
 */
#include "platform/net/room_link.h"

#include "platform/scene/application.h"

namespace kelvard {
namespace {

using State = RoomTransport::State;

/// Minutes of a busy room; a queue that is paused for longer gives the connection up.
constexpr size_t kMaxQueuedMessages = 200'000;

}  // namespace

RoomLink& roomLink() {
  static Static<RoomLink> link;
  return *link;
}

void RoomLink::open(const std::string& address) {
  close();
  // Closing resets every field, so the wanted flag is set after it. If there is no transport or
  // address, the state stays closed and the link counts as lost.
  isWanted_ = true;
  transport_ = application().devices().transport;
  if (!transport_ || address.empty()) return;
  transport_->open(address);
  state_ = State::Opening;
}

void RoomLink::close() {
  flush();
  if (transport_) transport_->close();
  *this = {};
}

void RoomLink::send(const wire::ClientMessage& message) {
  if (state_ != State::Closed) outbox_.add(wire::encodeRequest(message), wire::deliveryOf(message));
}

void RoomLink::flush() {
  if (state_ != State::Open) return;
  // Queued before the drain, so the ping leaves in this same flush and its timestamp does not age
  // in the outbox.
  if (clock_.takePingTurn(transport_->now())) send(wire::Ping{transport_->now()});
  outbox_.drain([&](ByteView packet, Delivery delivery) { transport_->send(packet, delivery); });
  transport_->flush();
}

void RoomLink::poll(bool holding) {
  if (!transport_) return;
  try {
    if (state_ != State::Closed) {
      state_ = transport_->poll([&](ByteView packet) {
        while (!packet.empty()) accept(wire::decodeNews(packet), holding);
      });
    }
  } catch (const wire::ProtocolError& fault) {
    // Faults in decoding and a full inbox both end here; messages already in the inbox can still
    // be read.
    logWarning("Giving up the room service: {}", fault.what());
    transport_->close();
    state_ = State::Closed;
  }
  clock_.advance(transport_->now());
}

void RoomLink::accept(wire::ServerMessage message, bool holding) {
  // Taken at arrival, because time spent in the inbox would count as part of the round trip.
  if (const auto* pong = std::get_if<wire::Pong>(&message)) {
    return clock_.addSample(pong->clientTime, pong->serverTime, transport_->now());
  }
  if (const auto* welcome = std::get_if<wire::Welcome>(&message)) clock_.start(welcome->serverTime, transport_->now());
  if (holding && wire::deliveryOf(message) == Delivery::Unreliable) return;
  if (inbox_.size() >= kMaxQueuedMessages) throw wire::ProtocolError("too many messages are waiting");
  inbox_.push_back(std::move(message));
}

std::optional<wire::ServerMessage> RoomLink::next() {
  if (inbox_.empty()) return {};
  wire::ServerMessage message = std::move(inbox_.front());
  inbox_.pop_front();
  return message;
}

}  // namespace kelvard
