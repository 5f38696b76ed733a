// A full room at its busiest: fourteen players in a team match in the town, each walking to the nearest of the other
// side and firing, with the real room service over a simulated network. Frames are the master's, with nothing drawn;
// the download is what one of the others receives.

#include <fmt/format.h>

#include "bench.h"
#include "match_room.h"

namespace kelvard {
namespace {

constexpr int kWarmUpFrames = 600;     // 10 s, for the sides to meet
constexpr int kMeasuredFrames = 1800;  // 30 s of play

void measurePlay() {
  MatchRoom room;
  room.fill();
  room.run(kWarmUpFrames);
  FrameTimes frames(kMeasuredFrames);
  const size_t before = room.bytesReceivedByAGuest();
  room.run(kMeasuredFrames, &frames);
  const double seconds = kMeasuredFrames * MatchRoom::kFrame;
  frames.print();
  printFigure("down_kb_per_s", static_cast<double>(room.bytesReceivedByAGuest() - before) / 1000 / seconds);
  room.printTally();
}

const Benchmark kMatch("match", measurePlay);

}  // namespace
}  // namespace kelvard
