#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "abuse/levelling.h"
#include "abuse/long_form.h"
#include "app/component_types.h"
#include "platform/storage/temporary_folder.h"
#include "platform/ui/inspection.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"

// An offline wave match played for a long while on the virtual clock: saved from the pause menu now and then,
// restarted, lost and played again, and loaded from the main menu after the game is closed and started anew. What the
// process and the game hold levels off, as in a room.

namespace kelvard {
namespace {

/// The campaign's wave mission, from the first screen.
constexpr const char* kIntoTheWaves = R"(client ann
until 5 scene LOGIN
set pref Missionm6State 0
tap "Campaign"
until 5 scene CampaignMenu
)";

constexpr const char* kTheMission = R"(client ann
tap "6. The waves"
until 10 scene SpEmpire
wait 3
)";

/// A minute of the fight, which may end it.
constexpr const char* kAMinute = R"(client ann
fight AI 60
wait 60
)";

constexpr const char* kPlayAgain = R"(client ann
tap "Play again"
wait 3
until 10 scene SpEmpire
)";

/// Back to the campaign's map, for the mission afresh.
constexpr const char* kBackToTheMenu = R"(client ann
tap "Menu"
until 10 scene CampaignMenu
)";

constexpr const char* kSave = R"(client ann
press Tab
until 2 text "Paused"
tap "Save the game"
until 3 text "Game saved successfully!"
press Tab
until 2 not text "Paused"
)";

constexpr const char* kRestart = R"(client ann
press Tab
until 2 text "Paused"
tap "Restart"
wait 3
until 10 scene SpEmpire
)";

constexpr const char* kCloseAndLoad = R"(client ann
quit
relaunch
until 5 scene LOGIN
tap name=Play
until 10 scene SpEmpire
)";

bool showsText(const std::string& part) {
  return std::ranges::any_of(visibleTexts(),
                             [&](const VisibleText& seen) { return seen.text.find(part) != std::string::npos; });
}

TEST(OfflineSoak, AWaveMatchWithSavesRestartsAndLoadsLevelsOff) {
  const int minutes = longForm() ? 60 : 12;
  Playthrough playthrough(shippedContent(), {});
  const TemporaryFolder folder;
  std::ostringstream report;
  const auto play = [&](const char* name, const char* text) {
    return playScript(folder.write(name, text), playthrough, report, false);
  };
  // The counts go up and down with the enemies of a wave, so they are compared where each match begins afresh: in
  // the break before its first wave.
  std::vector<Sample> samples;
  const auto sampleAFreshMatch = [&](int minute) {
    Sample sample = sampleTheProcess();
    playthrough.inside([&] { addCounts(sample); });
    print(minute, samples.emplace_back(sample));
  };
  ASSERT_TRUE(play("into.play", kIntoTheWaves) && play("mission.play", kTheMission)) << report.str();
  sampleAFreshMatch(0);

  for (int minute = 1; minute <= minutes; ++minute) {
    ASSERT_TRUE(play("minute.play", kAMinute)) << report.str();
    // A match won or lost is played again, or begun anew from the menus, before anything else.
    if (playthrough.inside([] { return showsText("Play again"); })) {
      ASSERT_TRUE(minute % 2 ? play("again.play", kPlayAgain)
                             : play("menu.play", kBackToTheMenu) && play("mission.play", kTheMission))
          << report.str();
      sampleAFreshMatch(minute);
    }
    if (minute % 9 == 0) {
      ASSERT_TRUE(play("load.play", kCloseAndLoad)) << report.str();
    } else if (minute % 4 == 0) {
      ASSERT_TRUE(play("restart.play", kRestart)) << report.str();
      sampleAFreshMatch(minute);
    } else if (minute % 3 == 0) {
      ASSERT_TRUE(play("save.play", kSave)) << report.str();
    }
  }
  ASSERT_GE(samples.size(), 6u) << "too few matches began to compare";
  expectLevelsOff(samples);
}

}  // namespace
}  // namespace kelvard
