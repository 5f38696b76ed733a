/*
 * Drives the match settings through the main menu and the lobby and checks what ends up in memory
 * and in the preference store. The tests share one pattern: write the store or not, load a scene,
 * run a few frames, then read ConnectMenu::instance. That instance outlives the scene that brought
 * it, so state set under one scene is still there under the next. The last test reaches the same
 * object from the other end, through the pickers of the create panel.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/game_data/game_resources.h"
#include "fixtures/test_world.h"
#include "match/connect/connect_menu.h"
#include "match/lobby/lobby_interface.h"
#include "match/lobby/pickers.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// Keeps the order of the weapons, so a comparison of the names also checks the order of the
// loadout.
std::vector<std::string> namesOf(const std::vector<Weapon>& weapons) {
  std::vector<std::string> names;
  for (const Weapon& weapon : weapons) names.push_back(weapon.Name);
  return names;
}

class MatchSettings : public testing::Test {
 protected:
  /// The main menu, which brings the settings, on a store that may have been written before.
  void openMainMenu() {
    // The frames give the loaded scene time to start its components. Every test reads
    // ConnectMenu::instance straight after this call, so the settings must exist by then.
    scenes().load("LOGIN");
    world.runFrames(2);
  }
  // Dereferences the instance without a check, so openMainMenu() has to come first.
  std::vector<std::string> loadout() const { return namesOf(*ConnectMenu::instance->Loadout); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(MatchSettings, AFirstRunSelectsTheStartWeaponsAndStoresThem) {
  openMainMenu();
  EXPECT_THAT(loadout(), testing::ElementsAre("Knife", "Grenade", "Pistol", "Rifle"));
  // A chosen weapon's slot stores the weapon's own id, here 3 for the rifle, and an unchosen one
  // stores -1, as slot 5 does for the shotgun.
  EXPECT_EQ(preferences().getInt("loadoutslot_3"), 3);
  EXPECT_EQ(preferences().getInt("loadoutslot_5"), -1);
  EXPECT_EQ(preferences().getInt("first_time"), 1);
  EXPECT_EQ(ConnectMenu::instance->gameMode, "DM");
  // roundDuration is an index into timeOptions and not a number of minutes, so the minutes have to
  // be looked up.
  EXPECT_EQ(ConnectMenu::instance->timeOptions.at(ConnectMenu::instance->roundDuration), 2);
}

TEST_F(MatchSettings, StoredSlotsAreRebuiltInCatalogueOrderAndCompleted) {
  // The first case writes id 6 before 0 and 1 yet expects the sniper last, so the order of writing
  // must not matter. The third stores the shotgun alone: knife and grenade are added, but no start
  // guns, since it already has a gun.
  const struct {
    std::vector<std::pair<int, int>> slots;  // weapon id, stored value
    std::vector<std::string> loadout;
  } cases[] = {
      {{{6, 6}, {0, 0}, {1, 1}}, {"Knife", "Grenade", "Sniper"}},
      // A value that names no weapon holds none, and a loadout without a gun gets the start guns.
      {{{1, 1}, {0, 0}, {4, 40}}, {"Knife", "Grenade", "Pistol", "Rifle"}},
      {{{5, 5}}, {"Knife", "Grenade", "Shotgun"}},
  };
  for (const auto& [slots, expected] : cases) {
    // Clears the slots of the case before, then marks the store as one that has been through its
    // first run.
    preferences().deleteAll();
    preferences().setInt("first_time", 1);
    for (const auto& [id, value] : slots) preferences().setInt("loadoutslot_" + std::to_string(id), value);
    // The settings survive a reload, and a later copy does not replace them. Without this the next
    // case would be checked against the loadout of the previous one.
    if (ConnectMenu::instance) destroyNow(ConnectMenu::instance->object());
    openMainMenu();
    EXPECT_EQ(loadout(), expected);
  }
}

TEST_F(MatchSettings, ALaterCopyOfTheSettingsDoesNotTakeOver) {
  openMainMenu();
  const Ref<ConnectMenu> first = ConnectMenu::instance;
  // A fresh copy starts on "DM", so "TDM" tells the first instance from any other.
  first->gameMode = "TDM";
  openMainMenu();
  EXPECT_TRUE(ConnectMenu::instance.get() == first);
  EXPECT_EQ(ConnectMenu::instance->gameMode, "TDM");
  scenes().load("Main");
  world.runFrames(2);
  EXPECT_EQ(findAll<ConnectMenu>().size(), 1) << "the copy ends with its scene";
}

TEST_F(MatchSettings, ThePickersOfTheCreatePanelWriteTheSettings) {
  openMainMenu();
  scenes().load("Main");
  world.runFrames(2);
  ConnectMenu& settings = **ConnectMenu::instance;
  LobbyInterface& lobby = **LobbyInterface::instance;
  lobby.SetScreen(0);
  world.runFrames(1);
  EXPECT_EQ(settings.gameMode, "DM") << "the lobby's default mode is chosen with the panel";
  EXPECT_TRUE(lobby.DmKilNumber->isActive());
  EXPECT_FALSE(lobby.TdmKillNumber->isActive());
  EXPECT_EQ(settings.maxKills, 20);

  // Clicks the buttons of that mode and runs a frame for the panel to follow. A mode without a
  // button is passed over silently and shows only in the expectations after it.
  const auto choose = [&](std::string_view mode) {
    for (const Ref<SetGameModeButton>& button : findAll<SetGameModeButton>()) {
      if (button->ModeToSet == mode) button->Click();
    }
    world.runFrames(1);
  };
  IntegerSettingController& players = *lobby.MaxPlayersTdmDmYouZombie->get<IntegerSettingController>();
  players.Next();
  players.Next();
  EXPECT_EQ(settings.maxPlayers, 6);
  // Writes past the picker, which then has to bring the settings back to a count of its own when
  // it is fed.
  settings.maxPlayers = 7;
  players.Feed();
  EXPECT_EQ(settings.maxPlayers, 2) << "a count that is not offered";

  choose("Zombies");
  IntegerSettingController& time = *lobby.TimeYouZombie->get<IntegerSettingController>();
  EXPECT_EQ(settings.timeOptions.at(settings.roundDuration), 3);
  // Takes more steps than the range has room for: the index must stop at 3 and neither run on nor
  // start again.
  for (int i = 0; i < 4; ++i) time.Next();
  EXPECT_EQ(settings.roundDuration, 3) << "at most four minutes";

  choose("PropHunt");
  // The mode replaces the whole list, so one index means different times: index 3 is 7 here and 4
  // in the list of "TDM" below.
  EXPECT_THAT(settings.timeOptions, testing::ElementsAre(3, 5, 6, 7));
  EXPECT_EQ(settings.timeOptions.at(settings.roundDuration), 3);
  EXPECT_EQ(preferences().getString("LastSelectedGameMode"), "PropHunt");
  choose("TDM");
  EXPECT_THAT(settings.timeOptions, testing::ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(settings.maxKills, 50);
}

}  // namespace
}  // namespace kelvard
