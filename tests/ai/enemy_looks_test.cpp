/*
 * Builds eight enemies and a corpse from the same figure and skins, then compares the texture on
 * each chest with the index that its randomTexture holds. The enemies must have drawn a skin after
 * one frame, while the corpse must wait for applyNewTexture.
 */
#include <gtest/gtest.h>

#include <set>

#include "ai/offline/random_texture.h"
#include "app/component_types.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

constexpr const char* kSkins = "[skins/Walker/0, skins/Walker/1, skins/Walker/2]";

/// What the figure's chest wears.
const Asset<Texture>& worn(TestWorld& world, const std::string& figure) {
  return world.object(figure).find("**/Spine")->get<MeshRenderer>()->material().texture;
}

TEST(EnemyLooks, EnemiesWearSkinsOfTheirKindByChanceAndACorpseWearsWhatItIsHanded) {
  TestWorld world{{.registry = gameRegistry()}};
  std::string scene;
  for (int i = 0; i < 8; ++i) {
    // Doubled braces are fmt's escape for single ones; only the bare {} pairs are filled in.
    scene += fmt::format(
        "Enemy{}: {{model: figures/Walker, components: {{randomTexture: {{possibleTextures: {}, "
        "bodyMesh: [\"**/Spine:MeshRenderer\"]}}}}}}\n",
        i, kSkins);
  }
  scene += fmt::format(
      "Corpse: {{model: figures/Walker, components: {{randomTexture: {{isRagdoll: true, "
      "possibleTextures: {}, bodyMesh: [\"**/Spine:MeshRenderer\"]}}}}}}\n",
      kSkins);
  world.build(scene);
  // Copied rather than bound to the reference that worn returns, which would follow later changes
  // of the texture.
  const Asset<Texture> untouched = worn(world, "Corpse");
  world.runFrames(1);

  std::set<int> drawn;
  for (int i = 0; i < 8; ++i) {
    const auto& looks = world.get<randomTexture>(fmt::format("Enemy{}", i));
    ASSERT_GE(looks.activeTexture, 0);
    ASSERT_LT(looks.activeTexture, 3);
    EXPECT_EQ(worn(world, fmt::format("Enemy{}", i)), looks.possibleTextures[looks.activeTexture]) << "enemy " << i;
    drawn.insert(looks.activeTexture);
  }
  // With even, independent draws from three skins, all eight would agree once in 3^7 = 2187 times.
  EXPECT_GT(drawn.size(), 1u) << "eight enemies all wear one skin";

  auto& corpse = world.get<randomTexture>("Corpse");
  EXPECT_EQ(worn(world, "Corpse"), untouched) << "a corpse chose for itself";
  corpse.applyNewTexture(2);
  EXPECT_EQ(worn(world, "Corpse"), corpse.possibleTextures[2]);
  // 3 is one past the last skin and -1 lies before the first; both must leave the index and the
  // texture alone.
  for (const int outside : {3, -1}) corpse.applyNewTexture(outside);
  EXPECT_EQ(corpse.activeTexture, 2);
  EXPECT_EQ(worn(world, "Corpse"), corpse.possibleTextures[2]);
}

}  // namespace
}  // namespace kelvard
