#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "app/component_types.h"
#include "fixtures/saved_games.h"
#include "platform/scene/objects.h"
#include "platform/storage/files.h"
#include "platform/storage/temporary_folder.h"
#include "platform/ui/inspection.h"
#include "platform/ui/text.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

// What a saved game must bring back: where the player stands, health, money, the guns' ammunition and grenades, and
// how far the objective has come.
struct Snapshot {
  Vec3 position;
  int health = 0, money = 0, grenades = 0, kills = 0, wave = 0, zone = 0;
  std::vector<std::pair<int, int>> guns;  // bullets and clips of each gun slot
  std::string clock;
};

Snapshot snapshot(Playthrough& play) {
  return play.inside([] {
    Snapshot seen;
    const Ref<SinglePlayerGameManager> game = SinglePlayerGameManager::Instance;
    seen.position = game->Player->position();
    seen.health = findFirst<SinglePlayerDamage>()->hp;
    seen.money = game->_upgradePoints;
    seen.zone = game->currentZone;
    if (const Ref<Text> clock = game->timeText ? game->timeText->get<Text>() : Ref<Text>()) seen.clock = clock->text();
    const Ref<AiSpawner> spawner = findFirst<AiSpawner>();
    seen.kills = spawner->kills;
    seen.wave = spawner->currentWave;
    const auto& weapons = game->Player->inChildren<WeaponManager>(Inactive::Include)->allWeapons;
    seen.grenades = weapons.at(1)->grenadeLauncher.ammoCount;
    for (size_t slot = 2; slot < weapons.size(); ++slot) seen.guns.push_back(weapons[slot]->ammunition());
    return seen;
  });
}

// Spends some of everything, so that a restore to the match's opening values would show.
void spend(Playthrough& play) {
  play.inside([] {
    const Ref<SinglePlayerGameManager> game = SinglePlayerGameManager::Instance;
    game->_upgradePoints = 777;
    findFirst<SinglePlayerDamage>()->hp = 61;
    auto& weapons = game->Player->inChildren<WeaponManager>(Inactive::Include)->allWeapons;
    weapons.at(1)->grenadeLauncher.ammoCount = 1;
    WeaponScript& gun = *weapons.at(2);
    if (gun.GunType == WeaponScript::gunType::MACHINE_GUN) {
      gun.machineGun.bulletsLeft = 11;
      gun.machineGun.clips = 44;
    }
  });
}

// Whether the interface draws a label with `front` after one with `behind`, so that the first is not hidden by the
// panel of the second.
bool drawnInFront(Playthrough& play, std::string_view front, std::string_view behind) {
  return play.inside([&] {
    const std::vector<VisibleText> texts = visibleTexts();
    const auto at = [&](std::string_view text) {
      return std::ranges::find_if(texts,
                                  [&](const VisibleText& seen) { return seen.text.find(text) != std::string::npos; });
    };
    return at(front) != texts.end() && at(behind) != texts.end() && at(front) > at(behind);
  });
}

int clockSeconds(const std::string& clock) {
  const size_t colon = clock.rfind(':');
  if (colon == std::string::npos || colon < 2) return -1;
  return std::stoi(clock.substr(colon - 2, 2)) * 60 + std::stoi(clock.substr(colon + 1, 2));
}

bool play(Playthrough& playthrough, const TemporaryFolder& folder, const std::string& name, const std::string& text,
          std::ostringstream& report) {
  return playScript(folder.write(name, text), playthrough, report, false);
}

struct Mode {
  const char* name;
  const char* intoTheMatch;  // from a fresh start to a point worth saving
};

const Mode kModes[] = {
    {"waves", R"(client ann
until 5 scene LOGIN
set pref ZombiesUnlockedGameModes "SpFind Object;SpKill a number of zombies;SpTime;SpWave;"
tap "Singleplayer"
until 5 scene "Singleplayer menu"
tap "Waves"
tap "Choose the map"
tap "Play"
until 10 scene SpEmpire
until 15 text "Wave 1: they are coming"
fight AI 40
until 40 field AiSpawner.kills >= 1
fight AI 40
until 40 field AiSpawner.kills >= 2
)"},
    {"time", R"(client ann
until 5 scene LOGIN
set pref ZombiesUnlockedGameModes "SpFind Object;SpKill a number of zombies;SpTime;"
tap "Singleplayer"
until 5 scene "Singleplayer menu"
tap "Survive"
tap "Choose the map"
tap "Play"
until 10 scene SpEmpire
until 15 count AI >= 1
fight AI 30
until 30 field AiSpawner.kills >= 1
)"},
    {"zone", R"(client ann
until 5 scene LOGIN
set pref Missionm3State 0
tap "Campaign"
until 5 scene CampaignMenu
tap "3. Clear the lanes"
until 10 scene SpEmpire
until 10 count AI >= 1
fight AI 30
until 30 field AiSpawner.kills >= 1
until 10 count AI >= 1
fight AI 30
until 30 field AiSpawner.kills >= 2
until 10 count AI >= 1
fight AI 30
until 30 field AiSpawner.kills >= 3
until 10 count AI >= 1
fight AI 30
until 30 field SinglePlayerGameManager.goToNextZone == true
fight OnEnterNewZoneTrigger 30
until 30 field SinglePlayerGameManager.goToNextZone == false
)"},
};

// Save from the pause menu, close the game, start it again and go on from the main menu's list: everything that the
// player had comes back, and the file is well-formed XML.
TEST(SavedGamePlay, EachModeGoesOnAfterSaveQuitRelaunchAndLoad) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    Playthrough playthrough(shippedContent(), {});
    const TemporaryFolder folder;
    std::ostringstream report;
    ASSERT_TRUE(play(playthrough, folder, "into.play", mode.intoTheMatch, report)) << report.str();
    spend(playthrough);
    ASSERT_TRUE(play(playthrough, folder, "save.play", R"(client ann
press Tab
until 2 text "Paused"
tap "Save the game"
until 3 text "Game saved successfully!"
)",
                     report))
        << report.str();
    EXPECT_TRUE(drawnInFront(playthrough, "Game saved successfully!", "Save the game"));
    const Snapshot before = snapshot(playthrough);
    const std::filesystem::path saves = playthrough.client().dataFolder() / "Saves.data";
    EXPECT_EQ(std::system(("xmllint --noout '" + saves.string() + "'").c_str()), 0) << readFile(saves).value_or("");

    ASSERT_TRUE(play(playthrough, folder, "load.play", R"(client ann
quit
relaunch
until 5 scene LOGIN
tap name=Play
until 10 scene SpEmpire
wait 1.5
)",
                     report))
        << report.str();
    const Snapshot after = snapshot(playthrough);
    EXPECT_LT(distance(after.position, before.position), 0.6f);
    EXPECT_EQ(after.health, before.health);
    EXPECT_EQ(after.money, before.money);
    EXPECT_EQ(after.grenades, before.grenades);
    EXPECT_EQ(after.guns, before.guns);
    EXPECT_EQ(after.kills, before.kills);
    EXPECT_EQ(after.wave, before.wave);
    EXPECT_EQ(after.zone, before.zone);
    // The enemies of the restored match find the player again.
    EXPECT_TRUE(play(playthrough, folder, "hunted.play", "client ann\nuntil 60 field AI.state == Attack\n", report))
        << report.str();
    if (std::string_view(mode.name) == "time") {
      EXPECT_NEAR(clockSeconds(after.clock), clockSeconds(before.clock), 3) << before.clock << " / " << after.clock;
    }
  }
}

// A file written by hand from the format's description, as another tool would write it, loads and plays.
TEST(SavedGamePlay, AHandWrittenFileLoads) {
  Playthrough playthrough(shippedContent(), {});
  const TemporaryFolder folder;
  std::ostringstream report;
  ASSERT_TRUE(play(playthrough, folder, "start.play", "client ann\nuntil 5 scene LOGIN\n", report)) << report.str();
  ASSERT_TRUE(replaceFile(playthrough.client().dataFolder() / "Saves.data", handWritten("0 1 2 3", 9, 30)));
  ASSERT_TRUE(play(playthrough, folder, "load.play", R"(client ann
quit
relaunch
until 5 scene LOGIN
until 3 text "SpKill a number of zombies"
tap name=Play
until 10 scene SpEmpire
wait 1.5
expect field AiSpawner.kills == 4
expect field AiSpawner.aiToKill == 10
)",
                   report))
      << report.str();
  const Snapshot loaded = snapshot(playthrough);
  EXPECT_LT(distance(loaded.position, Vec3(4, 0.1f, -20)), 0.6f);
  EXPECT_EQ(loaded.health, 55);
  EXPECT_EQ(loaded.money, 1500);
  EXPECT_EQ(loaded.grenades, 2);
  ASSERT_GE(loaded.guns.size(), 1u);
  EXPECT_EQ(loaded.guns[0], std::make_pair(9, 30));
}

// A file whose loadout names weapons that do not exist, or has lost its guns, and whose ammunition is below zero,
// loads with a whole loadout and ammunition that a gun can hold.
TEST(SavedGamePlay, ABrokenLoadoutAndAmmunitionAreRepaired) {
  Playthrough playthrough(shippedContent(), {});
  const TemporaryFolder folder;
  std::ostringstream report;
  ASSERT_TRUE(play(playthrough, folder, "start.play", "client ann\nuntil 5 scene LOGIN\n", report)) << report.str();
  ASSERT_TRUE(replaceFile(playthrough.client().dataFolder() / "Saves.data", handWritten("0 99 -4", -5, -3)));
  ASSERT_TRUE(play(
      playthrough, folder, "load.play",
      "client ann\nquit\nrelaunch\nuntil 5 scene LOGIN\ntap name=Play\nuntil 10 scene SpEmpire\nwait 1.5\n", report))
      << report.str();
  const Snapshot loaded = snapshot(playthrough);
  ASSERT_GE(loaded.guns.size(), 1u) << "the player has a gun";
  EXPECT_GE(loaded.guns[0].first, 0);
  EXPECT_GE(loaded.guns[0].second, 0);
}

}  // namespace
}  // namespace kelvard
