#pragma once

#include <memory>
#include <random>

#include "platform/net/room_transport.h"
#include "protocol/messages.h"

namespace kelvard {

/// Carries one client's packets to the room service, and while `spoiling` is set it gives the calls and streams in
/// them values of the wrong type, out of range, empty or too many, as a hostile or broken peer would. Messages that
/// a spoilt value would make unsendable travel as they were. `inject` sends further messages of the test's own.
class SpoilingTransport final : public RoomTransport {
 public:
  SpoilingTransport(std::shared_ptr<RoomTransport> inner, uint64_t seed) : inner_(std::move(inner)), random_(seed) {}

  bool spoiling = false;

  void inject(const wire::ClientMessage& message);
  /// A value of this kind at an extreme, or one of another kind.
  wire::Datum spoil(const wire::Datum& datum);
  wire::Data spoil(const wire::Data& data);
  std::mt19937_64& random() { return random_; }

  void open(const std::string& address) override { inner_->open(address); }
  void close() override {
    inner_->close();
    state_ = State::Closed;
  }
  State poll(const std::function<void(ByteView)>& receive) override { return state_ = inner_->poll(receive); }
  void send(ByteView packet, Delivery delivery) override;
  void flush() override { inner_->flush(); }
  double now() const override { return inner_->now(); }

 private:
  bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
  wire::Datum extremeOf(const wire::Datum& datum);
  wire::Datum anyDatum();

  std::shared_ptr<RoomTransport> inner_;
  std::mt19937_64 random_;
  State state_ = State::Closed;
};

}  // namespace kelvard
