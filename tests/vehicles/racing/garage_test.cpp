/*
 * Runs the car store, the paint shop and the track menu in one scene, where they share a single
 * wallet, the "Experience" preference. Purchases are checked in up to three places: the stored
 * balance, the stored ownership or choice, and the signed-in account's copy of the balance. Each
 * test builds its own Garage, optionally seeding preferences first, and then presses the buttons
 * by calling the components' methods.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "fixtures/test_world.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/garage_store.h"
#include "vehicles/racing/paint_shop.h"
#include "vehicles/racing/parts_store.h"
#include "vehicles/racing/track_selection.h"

namespace kelvard {
namespace {

// Builds the YAML for one track. The name is used twice: as the unique name, which also appears in
// stored keys such as "BestScoreCity", and as the ending of the scene name.
std::string level(const std::string& name, int cost, int laps) {
  return "components: {LevelSO: {uniqueLevelName: " + name + ", sceneName: Drift_" + name +
         ", cost: " + std::to_string(cost) + ", defLapsCount: " + std::to_string(laps) + "}}";
}

// Three cars, the second with two bodies; four paints.
constexpr const char* kGarage = R"(
Auth: {components: {Authentication: {}}}
Store:
  components:
    r_Character: {HeadParent: Cars, HeadPrices: 500, buyHead: Buy, txtHead: Price, txtRewardAmount: Wallet}
Cars:
  children:
    Alpha: {components: {r_MenuCostume: {PlayerName: Alpha}}}
    Beta:
      active: false
      components: {r_MenuCostume: {PlayerName: Beta, BodyParent: Cars/Beta/Bodies, BodyPrices: 200}}
      children:
        Bodies:
          children:
            Stock: {components: {MeshRenderer: {}}}
            Wide: {components: {MeshRenderer: {}}}
    Gamma: {active: false, components: {r_MenuCostume: {PlayerName: Gamma}}}
Buy: {components: {Button: {}}}
Price: {components: {Text: {}}}
Wallet: {components: {Text: {}}}
Paints:
  components: {ColorShop: {}}
  children:
    Panel:
      children:
        P0: {components: {Image: {color: "#ffffff"}, Button: {}, ColorShopButton: {cost: 0, colorImg: .}}}
        P1: {components: {Image: {color: "#ff0000"}, Button: {}, ColorShopButton: {cost: 100, colorImg: .}}}
        P2: {components: {Image: {color: "#00ff00"}, Button: {}, ColorShopButton: {cost: 100, colorImg: .}}}
        P3: {components: {Image: {color: "#0000ff"}, Button: {}, ColorShopButton: {cost: 300, colorImg: .}}}
Tracks:
  components:
    LevelSelectMenu: {buyBtnTxt: BuyText, bestScore: Best, lapsNumber: Laps, lapsLeftBtn: Less, lapsRightBtn: More}
BuyText: {components: {Text: {}}}
Best: {components: {Text: {}}}
Laps: {components: {Text: {}}}
Less: {components: {Button: {}}}
More: {components: {Button: {}}}
)";

// Holds the world and finds components by their path in the scene. The tests count on the order of
// the three tracks: Meadow is free, Valley costs 800 and City costs 900, so paging right from the
// start reaches Valley first.
struct Garage {
  TestWorld world{{.registry = gameRegistry(),
                   .files = {{"templates/racing/levels/1_Meadow.yaml", level("Meadow", 0, 2)},
                             {"templates/racing/levels/2_Valley.yaml", level("Valley", 800, 6)},
                             {"templates/racing/levels/3_City.yaml", level("City", 900, 1)}}}};
  // The hook runs when the world member already exists but the scene has not been built. Values
  // seeded there are in place when the components start up; seeding after construction would be
  // too late for whatever they read at that point.
  explicit Garage(const std::function<void()>& before = {}) {
    if (before) before();
    world.build(kGarage);
    world.runFrames(1);
  }
  r_Character& store() { return world.get<r_Character>("Store"); }
  ColorShop& paints() { return world.get<ColorShop>("Paints"); }
  LevelSelectMenu& tracks() { return world.get<LevelSelectMenu>("Tracks"); }
  std::string text(std::string_view path) { return world.get<Text>(path).text(); }
  static int cash() { return preferences().getInt("Experience"); }
};

// With nothing stored, the first car is selected and owned although the store's price is 500, so
// the buy button stays hidden.
TEST(Garage, AFirstRunSelectsTheFreeCarAndGivesTheStartingWallet) {
  Garage garage;
  EXPECT_EQ(preferences().getString("r_Chatacter_Selected"), "Alpha");
  EXPECT_EQ(Garage::cash(), 100);
  EXPECT_EQ(garage.text("Wallet"), "100 XP");
  EXPECT_FALSE(garage.world.object("Buy").activeSelf());
}

// The balance equals the price, 500 - 500 = 0, so the comparison must accept equality. Looking at
// Beta leaves the stored selection on Alpha until the purchase. The next page, Gamma, is refused
// with 0 XP. Paging on from index 2 gives 0, and paging back from 0 gives 2.
TEST(Garage, BuyingACarWithExactlyItsPriceSelectsItAndTheAccountSeesTheWallet) {
  Garage garage([] { preferences().setInt("Experience", 500); });
  garage.store().ChangeHead(true);
  EXPECT_TRUE(garage.world.object("Buy").activeSelf());
  EXPECT_EQ(garage.text("Price"), "Unlock For XP 500");
  EXPECT_EQ(preferences().getString("r_Chatacter_Selected"), "Alpha") << "a locked car is only looked at";
  garage.store().PurchaseItem();
  EXPECT_EQ(Garage::cash(), 0);
  EXPECT_EQ(Authentication::instance->MyAccount.experience, 0);
  EXPECT_EQ(preferences().getString("r_Chatacter_Selected"), "Beta");
  EXPECT_EQ(preferences().getInt("Beta_Item_Beta_Purchased"), 1);
  garage.store().ChangeHead(true);
  garage.store().PurchaseItem();
  EXPECT_EQ(preferences().getInt("Gamma_Item_Gamma_Purchased"), 0) << "no money, no car";
  garage.store().ChangeHead(true);
  EXPECT_EQ(garage.store().HeadIndex, 0) << "paging wraps round";
  garage.store().ChangeHead(false);
  EXPECT_EQ(garage.store().HeadIndex, 2);
}

// Every seeded value points outside what the scene offers: an unknown car name, paint 9 of four,
// track 12 of three and body 5 of two. Each must come back as index 0 instead of being used as a
// subscript.
TEST(Garage, StoredIndexesThatNoLongerExistFallBackToTheFirst) {
  Garage garage([] {
    preferences().setString("r_Chatacter_Selected", "Retired");
    preferences().setInt("EquipAlpha", 9);
    preferences().setInt("LastLevel", 12);
    preferences().setInt("Character_Beta_Body", 5);
  });
  EXPECT_EQ(garage.store().HeadIndex, 0);
  EXPECT_EQ(garage.paints().equipedColor(), 0);
  EXPECT_EQ(garage.tracks().current, 0);
  EXPECT_EQ(garage.world.get<r_MenuCostume>("Cars/Beta").BodyIndex, 0);
}

TEST(Garage, APartIsBoughtForOneCarAndItsChoiceKept) {
  Garage garage([] {
    preferences().setInt("Experience", 200);
    // Ownership keys join the car's name and the item's name. The car itself uses its own name
    // twice, and its wide body is stored as "Beta_Item_Wide_Purchased". Marking Beta as owned
    // leaves the whole 200 XP for the body.
    preferences().setInt("Beta_Item_Beta_Purchased", 1);
  });
  garage.store().ChangeHead(true);
  r_MenuCostume& beta = garage.world.get<r_MenuCostume>("Cars/Beta");
  beta.ChangeBody(true);
  EXPECT_EQ(preferences().getInt("Character_Beta_Body"), 0) << "a locked part is only looked at";
  // The second flag selects the body as the part to buy. The one bought is the one on show, index
  // 1, which costs exactly the 200 XP in the wallet. Only now is the choice stored.
  beta.PurchaseItem(false, true, false);
  EXPECT_EQ(Garage::cash(), 0);
  EXPECT_EQ(preferences().getInt("Character_Beta_Body"), 1);
  EXPECT_EQ(preferences().getInt("Beta_Item_Wide_Purchased"), 1);
  EXPECT_TRUE(garage.world.object("Cars/Beta/Bodies/Wide").activeSelf());
  EXPECT_FALSE(garage.world.object("Cars/Beta/Bodies/Stock").activeSelf());
}

// Paint ownership is stored under the car's name and the paint's index, so "ColorAlpha3" belongs
// to Alpha alone. Paint 3 takes all 300 XP and is equipped by the same click. A second click on it
// keeps it equipped, and paint 1 at 100 XP is then refused, leaving both the equipped paint and
// the ownership key as they were.
TEST(Garage, PaintsAreBoughtPerCarEquippedAtOnceAndPressingTheEquippedOneChangesNothing) {
  Garage garage([] { preferences().setInt("Experience", 300); });
  ColorShop& shop = garage.paints();
  // The scene wires no lock image to its paint buttons, so the clicks below also run with that
  // reference empty.
  EXPECT_FALSE(garage.world.object("Paints/Panel/P1").get<ColorShopButton>()->lockedImg);
  shop.OnClick(3);
  EXPECT_EQ(Garage::cash(), 0);
  EXPECT_EQ(preferences().getInt("ColorAlpha3"), 1);
  EXPECT_EQ(shop.equipedColor(), 3);
  EXPECT_EQ(Authentication::instance->MyAccount.experience, 0);
  shop.OnClick(3);
  EXPECT_EQ(shop.equipedColor(), 3);
  shop.OnClick(1);
  EXPECT_EQ(shop.equipedColor(), 3) << "no money for paint 1";
  EXPECT_EQ(preferences().getInt("ColorAlpha1"), 0);
  EXPECT_FALSE(shop.isBoughtColor(3) && preferences().getString("r_Chatacter_Selected") != "Alpha");
}

TEST(Garage, TheTrackMenuUnlocksWithExactlyTheCostAndKeepsLapsWithinOneToSix) {
  Garage garage([] { preferences().setInt("Experience", 800); });
  LevelSelectMenu& tracks = garage.tracks();
  EXPECT_EQ(garage.text("BuyText"), "PLAY") << "the first track is free";
  EXPECT_EQ(garage.text("Best"), "N/A");
  // Meadow starts at 2 laps, so four presses reach 6 and the other three change nothing. Going
  // down, five presses reach 1 and the remaining four change nothing.
  for (int press : {1, 1, 1, 1, 1, 1, 1}) tracks.AddLaps(press);
  EXPECT_EQ(tracks.laps, 6);
  for (int i = 0; i < 9; ++i) tracks.AddLaps(-1);
  EXPECT_EQ(tracks.laps, 1);
  tracks.OnRightButton();
  EXPECT_EQ(garage.text("BuyText"), "BUY");
  EXPECT_FALSE(garage.world.get<Button>("More").interactable) << "six laps by default";
  tracks.OnBuyButton();
  EXPECT_EQ(Garage::cash(), 0);
  EXPECT_EQ(Authentication::instance->MyAccount.experience, 0);
  EXPECT_EQ(garage.text("BuyText"), "PLAY");
  tracks.OnRightButton();
  tracks.OnBuyButton();
  EXPECT_EQ(garage.text("BuyText"), "BUY") << "no money left";
  // A stored best of zero is a real result and reads "0 PTS", unlike a track with no stored score,
  // which reads "N/A". The label was drawn before this write, hence the explicit refresh.
  preferences().setInt("BestScoreCity", 0);
  tracks.UpdateUI();
  EXPECT_EQ(garage.text("Best"), "0 PTS");
  EXPECT_FALSE(garage.world.get<Button>("Less").interactable) << "one lap by default";
}

}  // namespace
}  // namespace kelvard
