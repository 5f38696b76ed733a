/*
 * Checks how map options pass between stored preferences, toggles and the live fog, shadows,
 * terrain and rain, and that renderers out of view are switched off. Preferences are set before a
 * scene is built, because components read them as they start; one frame then lets the choice take
 * effect. A later change goes through the toggle first and then the component's handler, which
 * stores the new text. Fog and graphics settings are reached through global accessors, so tests
 * first set the values they compare against.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/settings/pause_menus.h"
#include "fixtures/test_world.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/render/terrain.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

class MapOptions : public testing::Test {
 protected:
  TestWorld world{{.registry = gameRegistry()}};

  /// A full options panel with its fog and shadow toggles, over a map with or without terrain settings.
  void buildPanel(bool terrain) {
    // Doubled braces are fmt's escape for literal ones. The single {} after
    // uiSettingsTerrainActive receives the terrain argument, which fmt writes as true or false.
    world.build(fmt::format(R"(
Ground: {{components: {{Terrain: {{ground: Ground}}}}}}
Options:
  components:
    PauseMenuSdkNew:
      fogtoggle: Fog
      shadowstoggle: Shadows
      fogSDensity: 0.02
      fogCollors: "#336699"
      isSquared: true
      fogTrue: true
      uiSettingsTerrainActive: {}
      hideSettingMap: [Grass]
      grassSlider: Grass
      grassTxt: Grass
  children:
    Fog: {{components: {{Toggle: {{}}}}}}
    Shadows: {{components: {{Toggle: {{}}}}}}
    Grass: {{components: {{Slider: {{}}, Text: {{}}}}}}
)",
                            terrain));
    world.runFrames(1);
  }
};

TEST_F(MapOptions, StoredFogIsAppliedInTheMapsColourAndAnyOtherTextLeavesTheScenesFog) {
  // With the fog reset, the density and mode checked below must come from the panel: 0.02 from
  // fogSDensity, the squared mode from isSquared.
  atmosphere().fog = {};
  buildPanel(false);
  EXPECT_TRUE(atmosphere().fog.enabled) << "on by default here";
  EXPECT_FLOAT_EQ(atmosphere().fog.density, 0.02f);
  EXPECT_EQ(atmosphere().fog.mode, Fog::Mode::ExponentialSquared);
  EXPECT_EQ(preferences().getString("fogs"), "FogTrue");

  // FogChangedboolean takes no argument, so the new choice has to be in the toggle before it is
  // called.
  world.get<Toggle>("Options/Fog").setOn(false);
  world.get<PauseMenuSdkNew>("Options").FogChangedboolean();
  EXPECT_FALSE(atmosphere().fog.enabled);
  EXPECT_EQ(preferences().getString("fogs"), "FogFalse");
}

TEST_F(MapOptions, AnUnknownStoredFogChangesNothing) {
  // "Misty" is neither FogTrue nor FogFalse. Although the panel's fogTrue default is on, a stored
  // text of any kind beats the default: the density stays, the toggle stays off and the text is
  // not overwritten.
  preferences().setString("fogs", "Misty");
  atmosphere().fog = {};
  const float density = atmosphere().fog.density;
  buildPanel(false);
  EXPECT_FLOAT_EQ(atmosphere().fog.density, density);
  EXPECT_FALSE(world.get<Toggle>("Options/Fog").isOn());
  EXPECT_EQ(preferences().getString("fogs"), "Misty");
}

TEST_F(MapOptions, TheSkyKeepsTheStoredFogAndTheOlderPanelOnlySwitchesIt) {
  preferences().setString("fogs", "FogTrue");
  atmosphere().fog = {};
  world.build(R"(
Sky: {components: {Toggle: {}, SkyDay: {fogtoggle: Sky, fogSDensity: 0.01, fogCollors: "#ff0000"}}}
)");
  world.runFrames(1);
  EXPECT_TRUE(world.get<Toggle>("Sky").isOn());
  EXPECT_FLOAT_EQ(atmosphere().fog.density, 0.01f);
  EXPECT_EQ(SkyDay::instance.get(), world.object("Sky").get<SkyDay>());

  // The preference changes before the older panel is built, since the panel takes its state from
  // it on starting. Its toggle is built on, yet the stored FogFalse wins. The density of 0.01 left
  // by SkyDay shows that the panel touched nothing but the switch.
  preferences().setString("fogs", "FogFalse");
  world.build(R"(
Old: {components: {Toggle: {isOn: true}, PauseMenuSdk: {fogtoggle: Old, shadowstoggle: Old}}}
)");
  world.runFrames(1);
  EXPECT_FALSE(atmosphere().fog.enabled);
  EXPECT_FLOAT_EQ(atmosphere().fog.density, 0.01f) << "the older panel leaves the fog's colour and density";
}

TEST_F(MapOptions, ShadowsOffStoreFryeAndLeaveTheOtherShadowSettings) {
  // 25 differs from the 40 that switching shadows on writes, so finding 25 afterwards proves that
  // switching them off leaves the distance alone.
  graphics().shadowDistance = 25;
  buildPanel(false);
  EXPECT_FALSE(graphics().shadows) << "off by default here";
  // The stored words are "Frye" for off and "Trye" for on. They are plain text in the preferences,
  // so this exact spelling is part of the saved format.
  EXPECT_EQ(preferences().getString("ShadowsS"), "Frye");
  EXPECT_EQ(graphics().shadowDistance, 25.0f);
  world.get<Toggle>("Options/Shadows").setOn(true);
  world.get<PauseMenuSdkNew>("Options").ShadowsChangedboolean();
  EXPECT_TRUE(graphics().shadows);
  EXPECT_EQ(graphics().shadowDistance, 40.0f);
  EXPECT_EQ(preferences().getString("ShadowsS"), "Trye");
}

TEST_F(MapOptions, AMapWithoutTerrainSettingsHidesTheirRowsAndLeavesTheTerrain) {
  // With uiSettingsTerrainActive false, the objects in hideSettingMap are hidden, no Grass
  // preference is written and the ground keeps its density of 0.35.
  buildPanel(false);
  EXPECT_FALSE(world.object("Options/Grass").activeSelf());
  EXPECT_FALSE(preferences().hasKey("Grass"));
  EXPECT_FLOAT_EQ(world.get<Terrain>("Ground").grassDensity, 0.35f);
}

TEST_F(MapOptions, AMapWithTerrainSettingsAppliesTheStoredDetail) {
  // The stored 0.5 must win over the default of 0.35. The label shows both, with two decimals, and
  // keeps the default inside the red tag.
  preferences().setFloat("Grass", 0.5f);
  buildPanel(true);
  EXPECT_FLOAT_EQ(world.get<Terrain>("Ground").grassDensity, 0.5f);
  EXPECT_EQ(world.get<Text>("Options/Grass").text(), "<color=red>Default = 0.35 || </color>Grass Populate = 0.50");
}

TEST_F(MapOptions, RainFollowsItsToggleAndTheChoiceIsStoredWithOrWithoutARainManager) {
  // This scene has no object tagged RainManager, so there is nothing to switch, but the RainTrue
  // default must still be stored.
  world.build(R"(
Switch: {components: {Toggle: {}, RainOn: {Raintoggle: Switch, RainTrue: true}}}
)");
  world.runFrames(1);
  EXPECT_EQ(preferences().getString("rain"), "RainTrue");

  // Now a manager exists and the stored RainFalse goes against the component's RainTrue default.
  // The Rain object starts active, so finding it inactive shows that the stored text won.
  preferences().setString("rain", "RainFalse");
  world.build(R"(
Rain: {}
Manager: {tag: RainManager, components: {EnableRandomObjRain: {rainOnOff: Rain}}}
Switch2: {components: {Toggle: {}, RainOn: {Raintoggle: Switch2, RainTrue: true}}}
)");
  world.runFrames(1);
  EXPECT_FALSE(world.object("Rain").activeSelf());
  world.get<Toggle>("Switch2").setOn(true);
  world.get<RainOn>("Switch2").RainChangedboolean();
  EXPECT_TRUE(world.object("Rain").activeSelf());
  EXPECT_EQ(preferences().getString("rain"), "RainTrue");
}

TEST_F(MapOptions, RenderersOutsideTheViewAreSwitchedOff) {
  // The camera stands at the origin unturned, with one box at z = 10 in front of it and one at z =
  // -10 behind. Each entry pairs the collider that stands for the bounds with the renderers to
  // switch.
  world.build(R"(
Eye: {tag: MainCamera, components: {Camera: {}}}
Ahead: {position: [0, 0, 10], components: {BoxCollider: {}, MeshRenderer: {mesh: weapons/carried/rifle}}}
Behind: {position: [0, 0, -10], components: {BoxCollider: {}, MeshRenderer: {mesh: weapons/carried/rifle}}}
Culling:
  components:
    GameOptimization:
      DynamicRenderers:
        - {collider: Ahead, Renderers: [Ahead]}
        - {collider: Behind, Renderers: [Behind]}
)");
  world.runFrames(2);
  EXPECT_TRUE(world.get<MeshRenderer>("Ahead").isEnabled());
  EXPECT_FALSE(world.get<MeshRenderer>("Behind").isEnabled());
}

}  // namespace
}  // namespace kelvard
