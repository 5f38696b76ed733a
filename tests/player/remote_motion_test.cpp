#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "app/component_types.h"
#include "platform/scene/objects.h"
#include "platform/storage/temporary_folder.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLongestLag = 30;  // frames that the copy may trail its owner by

/// Metres a second in each frame, along the ground.
std::vector<double> speeds(const std::vector<Vec3>& places) {
  std::vector<double> result;
  for (size_t i = 1; i < places.size(); ++i) {
    const Vec3 step = places[i] - places[i - 1];
    result.push_back(length(Vec3{step.x, 0, step.z}) / kFrame);
  }
  return result;
}

/// How far a copy's speed strays from its owner's, frame by frame, at the lag that suits it best: the owner may stop
/// at a wall or step over a kerb, and the copy should do the same a little later, neither lurching nor stalling.
struct Steadiness {
  int lag = 0;          // frames
  double spread = 1e9;  // metres a second, the root mean square of the difference
};

Steadiness compare(const std::vector<double>& owner, const std::vector<double>& copy) {
  Steadiness best;
  for (int lag = 0; lag <= kLongestLag; ++lag) {
    double sum = 0;
    const size_t count = copy.size() - kLongestLag;
    for (size_t i = 0; i < count; ++i) sum += std::pow(copy[i + kLongestLag] - owner[i + kLongestLag - lag], 2);
    const double spread = std::sqrt(sum / static_cast<double>(count));
    if (spread < best.spread) best = {lag, spread};
  }
  return best;
}

Vec3 bodyOn(Playthrough& play, const std::string& client, const char* tag) {
  play.select(client);
  return play.inside([&] { return findWithTag(tag)->position(); });
}

TEST(RemoteBody, RunsSmoothlyAtATenthOfASecondAndFivePercentLoss) {
  Playthrough play(shippedContent(), {});
  const TemporaryFolder folder;
  std::ostringstream report;
  // Bob runs, which goes at one speed from the start, until something stops him; he does not fire by himself.
  const auto script = folder.write("walk.play", R"(client bob
set pref AutoFire 0
relaunch
include )" KELVARD_PLAY_FOLDER R"(/player/into_deathmatch.play
network 100 0 5
client bob
wait 1
hold LeftShift
hold W
wait 0.4
)");
  ASSERT_TRUE(playScript(script, play, report, false)) << report.str();

  std::vector<Vec3> owner, copy;
  for (double t = 0; t < 1 + kLongestLag * kFrame; t += kFrame) {
    play.wait(kFrame);
    owner.push_back(bodyOn(play, "bob", "Player"));
    copy.push_back(bodyOn(play, "ann", "Remote"));
  }
  const std::vector<double> ownerSpeeds = speeds(owner), copySpeeds = speeds(copy);
  const Steadiness seen = compare(ownerSpeeds, copySpeeds);
  double mean = 0;
  for (double speed : copySpeeds) mean += speed / static_cast<double>(copySpeeds.size());
  std::cout << "the copy trails by " << seen.lag << " frames, its speed strays by " << seen.spread
            << " m/s, it goes at " << mean << " m/s on the whole\n";
  EXPECT_GT(mean, 1) << "the owner ran and the copy moved";
  EXPECT_LT(seen.spread, 0.8) << "the copy's speed follows its owner's without lurching";
}

}  // namespace
}  // namespace kelvard
