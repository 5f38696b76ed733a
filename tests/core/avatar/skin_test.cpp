/*
 * Checks which skin a figure's parts wear once it has started, and after a skin is set by call.
 * The figure comes from an in-memory template, and worn() turns a part's texture back into a skin
 * number, or -1 if it matches none of the three.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/avatar/character_data.h"
#include "core/services/prefs_handler.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

/// A figure of two parts that wears the three skins of Mercenary0.
constexpr const char* kFigure = R"(
components:
  m_CharacterData:
    templateName: Mercenary0
    textureIconBone:
      - costumePlayer: [skins/Mercenary0/0, skins/Mercenary0/1, skins/Mercenary0/2]
        bonesPlayer: [Body, Head]
children:
  Body: {components: {MeshRenderer: {mesh: "props/crate#Body"}}}
  Head: {components: {MeshRenderer: {mesh: "props/crate#Body"}}}
)";

class Skins : public testing::Test {
 protected:
  Skins() : world({.registry = gameRegistry(), .files = {{"templates/Figure.yaml", kFigure}}}) {}

  /// The skin that the part wears, by its texture.
  int worn(std::string_view part) const {
    const Asset<Texture>& texture = world.get<MeshRenderer>(part).material().texture;
    for (int skin = 0; skin < 3; ++skin) {
      if (texture == findAsset<Texture>("skins/Mercenary0/" + std::to_string(skin))) return skin;
    }
    return -1;
  }

  TestWorld world;
};

TEST_F(Skins, ABodyWearsTheStoredSkinAndAStrangeOneWearsTheFirst) {
  // Stored before the figure is built, because it picks its skin as it starts. The key is the
  // template name followed by "Skin".
  m_PrefsHandler::SetInt("Mercenary0Skin", 2);
  world.build("Body: {use: Figure, components: {NetworkView: {}}}");
  world.runFrames(2);
  EXPECT_EQ(worn("Body/Body"), 2);
  EXPECT_EQ(worn("Body/Head"), 2);
  // Skins run from 0 to 2, so 7 falls back to 0, in skinId and on the parts.
  world.get<m_CharacterData>("Body").RPCSkin(7);
  EXPECT_EQ(world.get<m_CharacterData>("Body").skinId, 0);
  EXPECT_EQ(worn("Body/Head"), 0);
}

TEST_F(Skins, ARagdollWearsTheSkinThatItWasGiven) {
  m_PrefsHandler::SetInt("Mercenary0Skin", 2);
  // The skinId given here wins over the stored 2. Unlike the body above, this figure has no
  // NetworkView.
  world.build("Ragdoll: {use: Figure, components: {m_CharacterData: {skinId: 1}}}");
  world.runFrames(2);
  EXPECT_EQ(worn("Ragdoll/Body"), 1);
}

}  // namespace
}  // namespace kelvard
