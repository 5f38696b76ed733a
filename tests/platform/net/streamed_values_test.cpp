/*
 * Checks the compact form in which streamed values and times travel. Values go through the real
 * codec and back, so the tests see what a reader would get and how many bytes it took. Times are
 * sent as a count that goes round, and the reader rebuilds the full time from its own clock.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/state_stream.h"
#include "platform/net/wire_values.h"
#include "protocol/codec.h"

namespace kelvard {
namespace {

/// As a reader gets it: through the codec and back into values.
Value::List travelled(const Value::List& state) {
  const Bytes bytes = wire::encodeNews(wire::Stream{10'001, wire::StreamKind::Unreliable, toStreamed(state)});
  ByteView packet = bytes;
  return fromWire(std::get<wire::Stream>(wire::decodeNews(packet)).values);
}

size_t bytesOf(const wire::Data& values) {
  // The message around the values is the same in each call, so two sizes differ only by how the
  // values are written.
  return wire::encodeNews(wire::Stream{10'001, wire::StreamKind::Unreliable, values}).size();
}

TEST(StreamedValues, ArriveAsTheyWereWrittenAndWholeNumbersInFewerBytes) {
  // Whole, but beyond the largest 32-bit int of 2,147,483,647, so it must not be squeezed into
  // one.
  constexpr float kHuge = 3e9f;
  const Value::List state{1.0f, -3.0f, 0.25f, kHuge, 2.0, 1e300, 7, true, Vec3(12.3456f, -0.0004f, 812.5f)};
  const Value::List arrived = travelled(state);
  ASSERT_EQ(arrived.size(), state.size());
  for (size_t i = 0; i <= 3; ++i) EXPECT_EQ(arrived[i].as<float>(), state[i].as<float>()) << "value " << i;
  EXPECT_EQ(arrived[4].as<double>(), 2.0);
  EXPECT_EQ(arrived[5].as<double>(), 1e300) << "too large for a whole number: sent as it is";
  EXPECT_EQ(arrived[6].as<int>(), 7);
  EXPECT_EQ(arrived[7].as<bool>(), true);
  EXPECT_EQ(arrived[8].as<Vec3>(), Vec3(12.3456f, -0.0004f, 812.5f));

  float whole = 0;
  EXPECT_TRUE(StateStream(Value::List{arrived[0]}).sync(whole));
  EXPECT_EQ(whole, 1.0f) << "a real variable reads a whole number";

  const Value::List pedals{0.0f, 1.0f, 0.0f, -1.0f};
  // Four whole floats have to save at least 12 bytes, 3 for each value.
  EXPECT_LE(bytesOf(toStreamed(pedals)), bytesOf(toWire(pedals)) - 12);
}

TEST(StreamedValues, ANonFiniteValueIsStillRefused) {
  for (const Value& spoilt :
       {Value(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0)), Value(std::numeric_limits<float>::infinity())}) {
    // The shorter form must not turn NaN or infinity into some ordinary number; the trip has to
    // throw instead.
    EXPECT_THROW(travelled({spoilt}), wire::ProtocolError);
  }
}

TEST(StreamedTime, ComesBackToTheMillisecondAcrossTheRoundAndFromAClockAhead) {
  // The count has 2^20 milliseconds, so it starts again every 1048.576 s. In the second case below
  // it is sent as 1048566 and read when the clock's own count is already at 50.
  constexpr double kRound = (1 << 20) / 1000.0;
  const struct {
    double sent, now;
  } cases[] = {
      {1000.5, 1000.58},                       // a usual update, 80 ms on the way
      {3 * kRound - 0.01, 3 * kRound + 0.05},  // the count goes round in between
      {86'400.25, 86'400.2},                   // the writer's clock runs a little ahead
  };
  for (const auto& [sent, now] : cases) {
    // Rounding to a millisecond costs up to 0.0005 s, and the rest is slack.
    EXPECT_NEAR(unstreamedTime(streamedTime(sent), now), sent, 0.0006) << sent << " at " << now;
  }
  for (const int hostile : {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}) {
    // Whatever number arrives, the result stays within half a round of now, here about 4475.7 to
    // 5524.3.
    EXPECT_NEAR(unstreamedTime(hostile, 5000), 5000, kRound / 2 + 0.001) << hostile;
  }
}

}  // namespace
}  // namespace kelvard
