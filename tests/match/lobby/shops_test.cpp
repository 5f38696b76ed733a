/*
 * Buys and selects weapons and skins as a guest account and checks the experience, the stored
 * purchases and the loadout afterwards. The login scene brings the account, the catalogue and the
 * match settings; the tests then build their own slots and call the slot or button directly. Rank
 * and experience are written straight into the account, and ranks are set before the slots are
 * built. A purchase has to show both in the account and in the store.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "core/avatar/skin_shop.h"
#include "core/game_data/game_resources.h"
#include "core/services/prefs_handler.h"
#include "fixtures/test_world.h"
#include "match/connect/connect_menu.h"
#include "match/lobby/weapon_slot.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/inspection.h"

namespace kelvard {
namespace {

// Pistol and Rifle are open from the start, Smg needs rank 2 and 120 experience, and 99 is the id
// of no weapon.
constexpr const char* kSlots = R"(
Slots:
  children:
    Pistol: {components: {WeaponSlot: {WeaponId: 2, unlockedByDefault: true}}}
    Rifle: {components: {WeaponSlot: {WeaponId: 3, unlockedByDefault: true}}}
    Smg:
      components: {WeaponSlot: {WeaponId: 4, expCost: 120, expBuyButton: Buy}, LevelRequirement: {Level: 2}}
      children: {Buy: {}}
    Nothing: {components: {WeaponSlot: {WeaponId: 99}}}
)";

class Shops : public testing::Test {
 protected:
  // The order matters: the scene has to be loaded and started before the guest is made, and
  // account() needs the Authentication instance.
  Shops() {
    scenes().load("LOGIN");
    world.runFrames(2);
    AccountUtility::GenerateGuest();
  }
  // Gives the live account, so a test can change rank and experience in place.
  Account& account() { return Authentication::instance->MyAccount; }
  WeaponSlot& slot(std::string_view name) { return world.get<WeaponSlot>(std::string("Slots/") + std::string(name)); }
  std::vector<std::string> loadout() const {
    std::vector<std::string> names;
    for (const Weapon& weapon : *ConnectMenu::instance->Loadout) names.push_back(weapon.Name);
    return names;
  }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(Shops, AGunIsUnlockedWithExactlyItsPriceAndTooLittleChangesNothing) {
  account().level = 2;
  // One short of the price of 120, with the rank already high enough, so that the price alone
  // stops the purchase.
  account().experience = 119;
  world.build(kSlots);
  world.runFrames(1);
  slot("Smg").BuyWithExp();
  EXPECT_EQ(account().experience, 119);
  // Asks for the key itself, since a refused purchase must not write any value, not even 0.
  EXPECT_FALSE(preferences().hasKey("ExpSmg"));
  account().experience = 120;
  slot("Smg").BuyWithExp();
  EXPECT_EQ(account().experience, 0);
  EXPECT_EQ(preferences().getInt("Experience"), 0);
  EXPECT_EQ(preferences().getInt("ExpSmg"), 1);
}

TEST_F(Shops, SlotsKeepTheLoadoutSound) {
  account().level = 1;
  world.build(kSlots);
  world.runFrames(1);
  EXPECT_FALSE(world.object("Slots/Nothing").isActive()) << "an id outside the catalogue hides its slot";
  EXPECT_FALSE(GameResources::instance->GameWeapons.at(4).IsUnlocked) << "rank 2 is needed";
  slot("Pistol").Click({});
  EXPECT_TRUE(slot("Pistol").IsSelected) << "the pistol never toggles";
  // The first click takes the rifle out and stores -1 in its slot. The second puts it back at the
  // end of the loadout.
  slot("Rifle").Click({});
  EXPECT_FALSE(slot("Rifle").IsSelected);
  EXPECT_EQ(preferences().getInt("loadoutslot_3"), -1);
  slot("Rifle").Click({});
  EXPECT_TRUE(slot("Rifle").IsSelected);
  EXPECT_EQ(loadout().back(), "Rifle");
}

TEST_F(Shops, AWeaponButtonKeepsTheLoadoutAtFourEntries) {
  // The loadout starts full, with the catalogue's first four weapons, ids 0 to 3, so the rifle is
  // the fourth entry.
  account().level = 1;
  *ConnectMenu::instance->Loadout = {GameResources::instance->GameWeapons.begin(),
                                     GameResources::instance->GameWeapons.begin() + 4};
  // CharacterId holds a weapon's id here: 4 is the Smg and 5 the shotgun, which asks for rank 3 of
  // a player with rank 1.
  world.build(R"(
Weapons:
  children:
    Smg: {components: {CharacterSlot: {CharacterId: 4}}}
    Shotgun: {components: {CharacterSlot: {CharacterId: 5}, LevelRequirement: {Level: 3}}}
)");
  world.runFrames(1);
  world.get<CharacterSlot>("Weapons/Shotgun").Click({});
  EXPECT_EQ(loadout().size(), 4u) << "a weapon above the player's rank stays out";
  world.get<CharacterSlot>("Weapons/Smg").Click({});
  // The size must stay at four after the click, so the rifle has gone out and was not pushed to a
  // fifth place.
  ASSERT_EQ(loadout().size(), 4u);
  EXPECT_EQ(loadout().back(), "Smg") << "the fourth entry gives way to the new weapon";
  EXPECT_TRUE(world.get<CharacterSlot>("Weapons/Smg").IsSelected);
}

TEST_F(Shops, ASkinIsBoughtWithExperienceAndTheFirstOfEachTeamIsFree) {
  world.build(R"(
Shop:
  components: {CharacterSlotManager: {team1_content: Shop/One, team2_content: Shop/Two, team_template: lobby/SkinButton}}
  children: {One: {}, Two: {}}
)");
  // The frames let the manager fill the two lists with buttons before they are read.
  world.runFrames(3);
  const auto buttons = world.object("Shop/One").children();
  ASSERT_GE(buttons.size(), 2u);
  // The skin costs 100, which leaves 12.5. The half is there to show the rounding: the account
  // keeps it, while the store holds a whole number.
  account().experience = 112.5f;
  buttons[1]->get<Button>()->onClick.invoke();
  EXPECT_EQ(account().experience, 12.5f);
  EXPECT_EQ(preferences().getInt("Experience"), 12) << "halves go to the even neighbour";
  EXPECT_EQ(m_PrefsHandler::GetInt("Bought: Mercenary0Skin1"), 1);
  EXPECT_EQ(m_PrefsHandler::GetString("Player1"), "Mercenary0");
  EXPECT_EQ(m_PrefsHandler::GetInt("Mercenary0Skin"), 1);
  world.runFrames(3);
  // Fetches the buttons anew after the purchase. The 12.5 left over does not pay for the next
  // skin.
  world.object("Shop/One").children()[2]->get<Button>()->onClick.invoke();
  EXPECT_EQ(account().experience, 12.5f) << "too little experience changes nothing";
  EXPECT_NE(m_PrefsHandler::GetInt("Bought: Mercenary0Skin2"), 1);
}

}  // namespace
}  // namespace kelvard
