/*
 * Checks how a weapon picks its sight and its camouflage sheet, and how both choices are kept in
 * the preferences under the weapon's name. The components read the stored choice when the scene
 * starts, so a test that needs an older choice stores it before calling build. Afterwards the
 * tests cycle the parts and compare what is shown with what is stored.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/preference_store.h"
#include "player/camouflage/camouflage.h"

namespace kelvard {
namespace {

// A rifle with three sights under a holder, and the sheets it can wear.
constexpr const char* kRifle = R"(
Rifle:
  model: weapons/carried/rifle
  components:
    r_CamoGunManager_2: {m_WeaponParent: Rifle, _textures: [camos/sand, camos/urban, camos/tiger]}
  children:
    Sights:
      children: {Iron: {}, RedDot: {}, Holo: {}}
    Parts:
      components:
        r_AttachmentManager: {m_WeaponParent: Rifle, m_AttachmentsParent: Rifle/Sights, m_DefaultAttachment: 1}
)";

class Camouflage : public testing::Test {
 protected:
  TestWorld world{{.registry = gameRegistry()}};

  void build() {
    world.build(kRifle);
    world.runFrames(1);
  }
  std::vector<std::string> shownSights() const {
    std::vector<std::string> shown;
    for (const char* name : {"Iron", "RedDot", "Holo"})
      if (world.object("Rifle/Sights").find(name)->activeSelf()) shown.emplace_back(name);
    return shown;
  }
  std::string worn() const {
    // Takes the first renderer of the weapon, hidden ones included; the weapon needs at least one,
    // since front is called without a check.
    const MeshRenderer& renderer = *world.object("Rifle").allInChildren<MeshRenderer>(Inactive::Include).front();
    return renderer.material().texture ? renderer.material().texture->name : "";
  }
  r_AttachmentManager& sights() const { return world.get<r_AttachmentManager>("Rifle/Parts"); }
  r_CamoGunManager_2& camo() const { return world.get<r_CamoGunManager_2>("Rifle"); }
};

TEST_F(Camouflage, AFirstStartStoresAndShowsTheDefaultSightAndWearsTheFirstSheet) {
  build();
  EXPECT_EQ(preferences().getString("Rifle_SelectedAttachment"), "RedDot");
  EXPECT_EQ(shownSights(), std::vector<std::string>{"RedDot"});
  EXPECT_EQ(worn(), "camos/sand");
}

TEST_F(Camouflage, CyclingWrapsAndIsStoredUnderTheWeaponsName) {
  build();
  // The cycle starts from the first part on every start, whatever was loaded.
  sights().ChangeAttachment();
  // The default, index 1, was already showing. The cycle counts from 0, so the first change lands
  // on 1 again and RedDot stays; the next two give Holo and then Iron.
  EXPECT_EQ(shownSights(), std::vector<std::string>{"RedDot"});
  sights().ChangeAttachment();
  sights().ChangeAttachment();
  EXPECT_EQ(shownSights(), std::vector<std::string>{"Iron"}) << "past the last part comes the first";
  EXPECT_EQ(preferences().getString("Rifle_SelectedAttachment"), "Iron");

  for (const char* expected : {"camos/urban", "camos/tiger", "camos/sand"}) {
    camo().ChangeTexture();
    EXPECT_EQ(worn(), expected);
  }
  EXPECT_EQ(preferences().getInt("Rifle_currentTexture"), 0);
}

TEST_F(Camouflage, StoredChoicesThatNoLongerFitShowNoSightAndTheFirstSheet) {
  preferences().setString("Rifle_SelectedAttachment", "Scope");
  preferences().setInt("Rifle_currentTexture", 7);
  build();
  EXPECT_TRUE(shownSights().empty()) << "a stored part that matches no child hides them all";
  EXPECT_EQ(worn(), "camos/sand") << "a sheet index past the list wears the first";
  camo().ChangeTexture();
  // The index 7 was replaced by 0 and not merely wrapped when read: going on from 7 would give 8 %
  // 3 = 2, the tiger sheet.
  EXPECT_EQ(worn(), "camos/urban");
}

TEST_F(Camouflage, ADefaultOutsideTheListStoresNothingAndShowsNoPart) {
  world.build(R"(
Pistol:
  children:
    Sights: {children: {Iron: {}}}
    Parts:
      components:
        r_AttachmentManager: {m_WeaponParent: Pistol, m_AttachmentsParent: Pistol/Sights, m_DefaultAttachment: 4}
)");
  world.runFrames(1);
  // Index 4 is past the single sight, so there is no name to store, and Iron is hidden as well.
  EXPECT_FALSE(preferences().hasKey("Pistol_SelectedAttachment"));
  EXPECT_FALSE(world.object("Pistol/Sights/Iron").activeSelf());
}

TEST_F(Camouflage, ACopyOfATemplateKeysItsChoiceAsTheTemplate) {
  SceneObject copy("Rifle(Clone)");
  // The suffix of a copy is cut off, so that all copies of a weapon share one stored choice.
  EXPECT_EQ(weaponKey(copy), "Rifle");
}

}  // namespace
}  // namespace kelvard
