/*
 * Takes each outgoing packet apart into messages, changes values in its calls and streams by
 * chance, and packs the result again for the inner transport. For each value spoil decides between
 * leaving it, pushing it to an extreme of its own type with extremeOf, and swapping it for one of
 * a type drawn by anyDatum. Every draw comes from random_, so the outcome depends on the seed and
 * on the order of the calls.
 */
#include "abuse/spoiling_transport.h"

#include <limits>

#include "protocol/codec.h"

namespace kelvard {
namespace {

// The result points into the caller's braced list, which lives only until the end of the full
// expression, so callers must copy it there. An empty list would make size() - 1 wrap round.
template <class T>
const T& pick(std::mt19937_64& random, std::initializer_list<T> choices) {
  return *(choices.begin() + std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random));
}

constexpr float kHuge = std::numeric_limits<float>::max();

}  // namespace

wire::Datum SpoilingTransport::extremeOf(const wire::Datum& datum) {
  auto& r = random_;
  return std::visit(
      [&](const auto& value) -> wire::Datum {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          return !value;
        } else if constexpr (std::is_same_v<T, int>) {
          return pick(r, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 0, 1'000'000, -99});
        } else if constexpr (std::is_same_v<T, float>) {
          // kHuge becomes infinite as soon as it is doubled, and -1e-40f lies below the smallest
          // normal float.
          return pick(r, {kHuge, -kHuge, 1e30f, -1e-40f, 0.f, -1.f, 1e9f});
        } else if constexpr (std::is_same_v<T, double>) {
          return pick(r, {std::numeric_limits<double>::max(), -1e300, 0.0, -1.0, 1e15});
        } else if constexpr (std::is_same_v<T, std::string>) {
          // The type is spelt out because the list mixes literals with a std::string, from which
          // it could not be deduced. The bytes \xff\xfe never occur in valid UTF-8.
          return pick<std::string>(r, {"", std::string(2048, 'x'), "<color=red><b>boom</b></color>",
                                       "../../../etc/passwd", "Ĳ\xf0\x9f\x92\xa5\xff\xfe", "NaN", "-1"});
        } else if constexpr (std::is_same_v<T, wire::Float2>) {
          return wire::Float2{pick(r, {kHuge, -1e30f, 0.f}), pick(r, {-kHuge, 1e30f, 0.f})};
        } else if constexpr (std::is_same_v<T, wire::Float3>) {
          return wire::Float3{pick(r, {kHuge, -1e30f, 0.f, 1e6f}), pick(r, {-kHuge, 1e30f, -1e6f}),
                              pick(r, {kHuge, 0.f, -1e6f})};
        } else if constexpr (std::is_same_v<T, wire::Rotation>) {
          return wire::Rotation{{pick(r, {0.f, kHuge}), 0, pick(r, {0.f, -kHuge}), 0}};
        } else if constexpr (std::is_same_v<T, wire::CoarseRotation>) {
          return wire::CoarseRotation{{0, 0, 0, 0}};
        } else if constexpr (std::is_same_v<T, wire::Rgba>) {
          return wire::Rgba{{-kHuge, kHuge, 0, -1}};
        } else if constexpr (std::is_same_v<T, wire::PlayerRef>) {
          return wire::PlayerRef{pick(r, {0, -1, 199'999, std::numeric_limits<int>::max()})};
        } else if constexpr (std::is_same_v<T, wire::Data>) {
          // The number is drawn once, so the long list holds 256 copies of the same value.
          return chance(0.5) ? wire::Data{} : wire::Data(256, wire::Datum(pick(r, {-1, 7})));
        } else if constexpr (std::is_same_v<T, wire::Properties>) {
          return wire::Properties{{"", wire::Datum(-1)}, {"<b>", wire::Datum(std::string(300, 'k'))}};
        } else {
          // Takes the kinds without a branch above. The two functions call each other, but
          // anyDatum passes only kinds that have a branch, so this goes no deeper.
          return anyDatum();
        }
      },
      datum.variant());
}

wire::Datum SpoilingTransport::anyDatum() {
  switch (std::uniform_int_distribution<int>(0, 11)(random_)) {
    case 0: return wire::Datum{};
    case 1: return wire::Unchanged{};
    // The argument serves to choose the type and its value is otherwise ignored, except here: a
    // bool is flipped, so this case always yields false.
    case 2: return extremeOf(true);
    case 3: return extremeOf(0);
    case 4: return extremeOf(0.f);
    case 5: return extremeOf(0.0);
    case 6: return extremeOf(std::string());
    case 7: return extremeOf(wire::Float3{});
    case 8: return extremeOf(wire::Rotation{});
    case 9: return extremeOf(wire::PlayerRef{});
    case 10: return extremeOf(wire::Data{});
    default: return extremeOf(wire::Properties{});
  }
}

wire::Datum SpoilingTransport::spoil(const wire::Datum& datum) {
  // A quarter of the values change kind, 0.75 x 0.6 = 45% go to an extreme, and the remaining 30%
  // stay as they are.
  if (chance(0.25)) return anyDatum();
  if (chance(0.6)) return extremeOf(datum);
  return datum;
}

wire::Data SpoilingTransport::spoil(const wire::Data& data) {
  wire::Data spoilt;
  for (const wire::Datum& datum : data) spoilt.push_back(spoil(datum));
  // The order matters: a value can be dropped and another added, which keeps the length but
  // changes the last one, and clearing comes last so that it empties the list whatever happened
  // before.
  if (chance(0.15) && !spoilt.empty()) spoilt.pop_back();
  if (chance(0.15)) spoilt.push_back(anyDatum());
  if (chance(0.05)) spoilt.clear();
  return spoilt;
}

void SpoilingTransport::send(ByteView packet, Delivery delivery) {
  if (!spoiling) return inner_->send(packet, delivery);
  Outbox outbox;
  while (!packet.empty()) {
    const ByteView before = packet;
    wire::ClientMessage message = wire::decodeRequest(packet);
    // Decoding moves packet past the message it read, so the difference in size is that message's
    // length: 50 bytes before and 30 after mean the first 20. They are kept in case the spoilt
    // form cannot be encoded.
    const ByteView original = before.first(before.size() - packet.size());
    if (auto* call = std::get_if<wire::Call>(&message)) call->arguments = spoil(call->arguments);
    if (auto* stream = std::get_if<wire::Stream>(&message)) stream->values = spoil(stream->values);
    try {
      const Bytes spoilt = wire::encodeRequest(message);
      outbox.add(spoilt, delivery);
    } catch (const wire::ProtocolError&) {
      outbox.add(original, delivery);
    }
  }
  outbox.drain([&](ByteView out, Delivery how) { inner_->send(out, how); });
}

void SpoilingTransport::inject(const wire::ClientMessage& message) {
  // state_ follows the last poll or close, so a message injected before a poll has reported Open
  // is dropped silently. Injected messages go straight to the inner transport and are not spoilt.
  if (state_ != State::Open) return;
  try {
    const Bytes bytes = wire::encodeRequest(message);
    inner_->send(bytes, wire::deliveryOf(message));
  } catch (const wire::ProtocolError&) {
    // Too big to send: a real client could not either.
  }
}

}  // namespace kelvard
