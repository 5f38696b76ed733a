/*
 * Cuts a room time down to a stamp that wraps round, finds the full time again near the reader's
 * clock, and hands out a stream's raw values in order.
 */
#include "platform/net/state_stream.h"

#include <cmath>

namespace kelvard {
namespace {

constexpr int64_t kStampRound = int64_t{1} << 20;  // milliseconds

int64_t milliseconds(double seconds) { return std::llround(seconds * 1000); }

int64_t roundedOff(int64_t milliseconds) { return (milliseconds % kStampRound + kStampRound) % kStampRound; }

}  // namespace

int streamedTime(double roomTime) { return static_cast<int>(roundedOff(milliseconds(roomTime))); }

double unstreamedTime(int stamp, double now) {
  const int64_t current = milliseconds(now);
  int64_t behind = roundedOff(current - stamp);
  // With the reader at 1048590 ms, stamp 24 gives 1048566, then -10, hence 1048600 ms.
  if (behind > kStampRound / 2) behind -= kStampRound;  // a clock a little ahead of this one's
  return static_cast<double>(current - behind) / 1000;
}

const Value& StateStream::next() {
  static const Value kNone;
  return hasNext() ? values_[place_++] : kNone;
}

}  // namespace kelvard
