#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "abuse/levelling.h"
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

/// The campaign's wave mission.
constexpr const char* kIntoTheWaves = R"(client ann
until 5 scene LOGIN
set pref Missionm6State 0
tap "Campaign"
until 5 scene CampaignMenu
tap "6. The waves"
until 10 scene SpEmpire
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
  // KELVARD_ABUSE_ROUNDS asks for the hour; every build plays a few minutes.
  const int minutes = std::getenv("KELVARD_ABUSE_ROUNDS") ? 60 : 9;
  Playthrough playthrough(shippedContent(), {});
  const TemporaryFolder folder;
  std::ostringstream report;
  const auto play = [&](const char* name, const char* text) {
    return playScript(folder.write(name, text), playthrough, report, false);
  };
  ASSERT_TRUE(play("into.play", kIntoTheWaves)) << report.str();
  std::vector<Sample> samples;

  for (int minute = 1; minute <= minutes; ++minute) {
    ASSERT_TRUE(play("minute.play", kAMinute)) << report.str();
    Sample sample = sampleTheProcess();
    playthrough.inside([&] { addCounts(sample); });
    print(minute, samples.emplace_back(sample));
    // A match won or lost is played again before anything else.
    if (playthrough.inside([] { return showsText("Play again"); })) {
      ASSERT_TRUE(play("again.play", kPlayAgain)) << report.str();
    }
    const char* then = minute % 9 == 0 ? kCloseAndLoad : minute % 4 == 0 ? kRestart : minute % 3 == 0 ? kSave : "";
    ASSERT_TRUE(play("then.play", then)) << report.str();
  }
  expectLevelsOff(samples);
}

}  // namespace
}  // namespace kelvard
