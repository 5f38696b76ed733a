// A full room at its busiest: fourteen players in a team match in the town, each walking to the nearest of the other
// side and firing, with the real room service over a simulated network. Frames are the master's, with nothing drawn;
// the download is what one of the others receives. Then every player's view is drawn, and the worst counts.

#include <fmt/format.h>

#include <cstdlib>

#include "bench.h"
#include "launch.h"
#include "match_room.h"
#include "platform/render/offscreen_renderer.h"

namespace kelvard {
namespace {

constexpr int kWarmUpFrames = 600;     // 10 s, for the sides to meet
constexpr int kMeasuredFrames = 1800;  // 30 s of play

void measurePlay(MatchRoom& room) {
  room.run(kWarmUpFrames);
  FrameTimes frames(kMeasuredFrames);
  const bool breakingDown = std::getenv("KELVARD_DOWNLOAD") != nullptr;
  if (breakingDown) room.breakDownTheDownload();
  const size_t before = room.bytesReceivedByAGuest();
  room.run(kMeasuredFrames, &frames);
  const double seconds = kMeasuredFrames * MatchRoom::kFrame;
  frames.print();
  printFigure("down_kb_per_s", static_cast<double>(room.bytesReceivedByAGuest() - before) / 1000 / seconds);
  if (breakingDown) room.printBreakdown(seconds);
  room.printTally();
}

/// What each player sees as the match stands, with the interface. Pictures go to $KELVARD_PICTURES if it is set.
void measureDrawing(MatchRoom& room) {
  std::optional<OffscreenRenderer> renderer;
  try {
    renderer.emplace();
  } catch (const std::exception& failure) {
    return fmt::print(stderr, "no draw figures without OpenGL ES 3.0: {}\n", failure.what());
  }
  DrawCounts worst;
  for (Client& client : room.play().clients()) {
    room.play().select(client.name());
    const DrawCounts counts = room.play().inside([&] {
      // The first picture of an application also makes its batches and the sun's map of what stands still, which
      // later pictures keep while the view stays near.
      renderer->takePicture();
      const Texture picture = renderer->takePicture();
      if (const char* folder = std::getenv("KELVARD_PICTURES"))
        picture.savePng(fmt::format("{}/match-{}.png", folder, client.name()));
      return renderer->counts();
    });
    fmt::print(stderr, "{:>4}: {:4} draw calls {:7} triangles {:7} in shadows\n", client.name(), counts.drawCalls,
               counts.triangles, counts.shadowTriangles);
    worst.drawCalls = std::max(worst.drawCalls, counts.drawCalls);
    worst.triangles = std::max(worst.triangles, counts.triangles);
  }
  printFigure("draw_calls", worst.drawCalls);
  printFigure("triangles", worst.triangles);
}

const Benchmark kMatch("match", [] {
  if (!isProfiled()) measureLaunch();
  MatchRoom room;
  room.fill();
  if (!std::getenv("KELVARD_NO_VEHICLES")) room.takeTheWheel();
  measurePlay(room);
  if (!isProfiled()) measureDrawing(room);
});

}  // namespace
}  // namespace kelvard
