#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "app/component_types.h"
#include "platform/scene/objects.h"
#include "platform/storage/temporary_folder.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"
#include "vehicles/racing/ai_driver.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"

namespace kelvard {
namespace {

struct Track {
  const char* scene;
  const char* name;
  int nextTaps;  // from the first track in the garage's track menu
};
constexpr Track kTracks[] = {
    {"Drift_RaceTrack", "Meadow Ring", 0}, {"Drift_Valley", "Pine Valley", 1}, {"Drift_City", "Night City", 2}};

/// Each car's laps after its first, which starts from the grid: the player's and the field's, in seconds.
struct Laps {
  std::vector<float> player, field;
  int brakeZoneVisits = 0;  // opponents seen inside a brake zone, counted each tenth of a second

  static float best(const std::vector<float>& laps) {
    return laps.empty() ? 1e9f : *std::min_element(laps.begin(), laps.end());
  }
};

/// A three-lap race from the garage. With a `style` (the words after `drive SECONDS`), the player's car is driven by
/// the scripted driver so, alone on the track; without, it waits at the back of the grid while the field races. The lap
/// times are read off the referee's counters every tenth of a second.
Laps race(const Track& track, uint64_t seed, const std::string& style) {
  Playthrough play(shippedContent(), {.seed = seed});
  const TemporaryFolder folder;
  std::string script =
      "client ann\nuntil 5 scene LOGIN\nset pref \"LevelPine Valley\" 1\nset pref \"LevelNight City\" 1\n"
      "tap \"Racing\"\nuntil 5 scene _Menu\ntap \"Race\"\n";
  for (int i = 0; i < track.nextTaps; ++i) script += "tap name=NextTrack\n";
  script += std::string("expect text \"") + track.name + "\"\n";
  script += "set field LevelSelectMenu.laps 3\n";  // whatever the track's own
  script += std::string("tap \"PLAY\"\nuntil 5 scene ") + track.scene + "\nuntil 3 text \"LAP 1/3\"\n";
  std::ostringstream report;
  EXPECT_TRUE(playScript(folder.write("start.play", script), play, report, false)) << report.str();
  if (!style.empty()) {
    play.inside([] {
      for (const Ref<SceneObject>& opponent : findAllWithTag(kOpponentTag)) destroy(opponent);
    });
    EXPECT_TRUE(playScript(folder.write("drive.play", "client ann\ndrive 400 " + style + "\n"), play, report, false))
        << report.str();
  }

  Laps laps;
  std::map<const CarLaps*, std::pair<int, double>> clocks;  // lap and when it began
  for (int tick = 0; tick < 4000; ++tick) {
    play.wait(0.1);
    const bool over = play.inside([&] {
      bool racing = false;
      for (const Ref<CarLaps>& car : findAll<CarLaps>()) {
        racing = racing || (car->isPlayer == !style.empty() && !car->finished);
        const auto [known, fresh] = clocks.try_emplace(car.get(), car->currentLap, kelvard::clocks().game);
        if (fresh || car->currentLap == known->second.first) continue;
        if (known->second.first > 0)
          (car->isPlayer ? laps.player : laps.field)
              .push_back(static_cast<float>(kelvard::clocks().game - known->second.second));
        known->second = {car->currentLap, kelvard::clocks().game};
      }
      for (const Ref<AiCarController>& driver : findAll<AiCarController>())
        if (driver->inBrakeZone) ++laps.brakeZoneVisits;
      return !racing;
    });
    if (over) break;
  }
  return laps;
}

/// The field's best lap stands between the player's clean lap (the racing line at the car's limits) and a sloppy one
/// (the road's middle, early lifts, a brush with the wall), on every track whatever cars the field drew; and the
/// field slows in the tracks' brake zones.
TEST(RacePace, ACleanLapBeatsTheFieldsBestAndASloppyOneDoesNot) {
  for (const Track& track : kTracks) {
    const float clean = Laps::best(race(track, 1, "keys").player);
    const float sloppy = Laps::best(race(track, 1, "keys sloppy").player);
    for (const uint64_t seed : {1, 2, 3}) {
      const Laps field = race(track, seed, "");
      const float fieldBest = Laps::best(field.field);
      std::printf("[ figure   ] %s, seed %llu: clean lap %.1f s, sloppy lap %.1f s, the field's best %.1f s\n",
                  track.name, static_cast<unsigned long long>(seed), clean, sloppy, fieldBest);
      ASSERT_EQ(field.field.size(), 10) << track.name << ": the field did not lap";
      EXPECT_LT(clean, fieldBest - 1) << track.name << ", seed " << seed;
      EXPECT_GT(sloppy, fieldBest + 1) << track.name << ", seed " << seed;
      EXPECT_GT(field.brakeZoneVisits, 0) << track.name << ": no opponent slowed in a brake zone";
    }
  }
}

}  // namespace
}  // namespace kelvard
