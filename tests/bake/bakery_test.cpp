/*
 * Checks what the bakery writes, removes and reports as its art folder changes, and how recipes
 * calculate. Most tests write recipes as text, call bake() and compare the lists in its report or
 * the files it leaves. The calls build on each other, since the output of one bake stays on disk
 * and decides what the next has to do. The arithmetic test evaluates a parsed document without
 * baking, and the last test loads a baked mesh through Content.
 */
#include "bake/art_folder.h"
#include "platform/content/content.h"
#include "platform/content/model.h"

namespace kelvard::baking {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Baking = ArtFolder;

TEST_F(Baking, OnlyWhatAChangeReachesIsBakedAgain) {
  write("models/_leg.yaml", "parts: [{box: 1}]");
  write("models/table.yaml", "parts: [{use: _leg}]");
  write("models/ball.yaml", "parts: [{sphere: 1}]");
  write("textures/icon.yaml", "{size: 8, layers: [{render: table}]}");
  // The leg is baked into the table that uses it and gets no output of its own.
  EXPECT_THAT(bake().baked, ElementsAre("models/ball.glb", "models/table.glb", "textures/icon.png"));
  EXPECT_THAT(bake().baked, IsEmpty());

  write("models/_leg.yaml", "parts: [{box: 2}]");
  // The change reaches the icon in two steps: the icon renders the table, and the table uses the
  // leg. The ball depends on neither.
  EXPECT_THAT(bake().baked, ElementsAre("models/table.glb", "textures/icon.png"));

  const std::string ball = readFile(output() / "models/ball.glb");
  std::filesystem::remove(output() / "models/ball.glb");
  EXPECT_THAT(bake().baked, ElementsAre("models/ball.glb"));
  EXPECT_EQ(readFile(output() / "models/ball.glb"), ball);
  // Another baker hash makes all three outputs stale although no recipe has changed.
  EXPECT_EQ(bake(/*bakerHash=*/1).baked.size(), 3u);
}

TEST_F(Baking, OutputsFollowVariantsAndFinishedFiles) {
  write("textures/rank.yaml", "{variants: 2, size: variant, layers: red}");
  EXPECT_THAT(bake().baked, ElementsAre("textures/rank/1.png", "textures/rank/2.png"));

  write("textures/rank.yaml", "{variants: 1, size: variant, layers: red}");
  // A finished file in the art folder wins over the recipe's variant of the same name.
  write("textures/rank/1.png", "by hand");
  EXPECT_THAT(bake().removed, ElementsAre("textures/rank/2.png"));
  EXPECT_EQ(readFile(output() / "textures/rank/1.png"), "by hand");
}

TEST_F(Baking, AFaultyRecipeIsReportedWithFileLineAndCauseAndStopsNoOther) {
  struct Case {
    const char* kind;
    const char* secondLine;
    const char* cause;
  };
  const Case cases[] = {
      {"models", "parts: [{box: 1, bevl: 2}]", "unknown key 'bevl' (did you mean 'bevel'?)"},
      {"models", "parts: [{box: 1, color: rde}]", "unknown colour 'rde' (did you mean 'red'?)"},
      {"models", "parts: [{box: width}]", "unknown variable 'width'"},
      {"models", "parts: [{box: 1/0}]", "not a finite number"},
      {"models", "parts: [{box: [1, 2]}]", "expected three numbers"},
      {"models", "parts: [{extrude: [[0, 0], [1, 0], [0, 1]]}]", "'depth' is missing"},
      {"models", "parts: [{use: bad}]", "'bad' uses itself"},
      {"models", "parts: [{use: nothing}]", "there is no recipe models/nothing.yaml"},
      {"models", "parts: [{use: good, with: {size: 2}}]", "unknown parameter 'size'"},
      {"models", "parts: [{node: A, repeat: 2}]", "there is a node 'A' here already"},
      {"models", "parts: [{box: 1, repeat: 1e9}]", "is outside 0 to"},
      {"models", "parts: [{box: 1, material: silk}]", "there is no recipe materials/silk.yaml"},
      {"models", "parts: [{box: 1}, }", "illegal flow end"},
      {"textures", "layers: [{circle: 3, blend: burn}]", "'burn' is none of"},
      {"textures", "layers: [{render: {model: good, textures: {cloth: x}}}]", "'cloth' dresses no material"},
      {"sounds", "{length: 1, layers: [{notes: H4, step: 1}]}", "'H4' is not a note"},
      {"sounds", "{length: 1, layers: [{wave: noise, volume: 0}]}", "the sound is silent"},
  };
  write("models/good.yaml", "parts: [{box: 1}]");
  for (const auto& [kind, secondLine, cause] : cases) {
    const std::string file = std::string(kind) + "/bad.yaml";
    // The leading comment puts the fault on the second line, so the report must have counted lines
    // to say 2.
    write(file, std::string("# comment\n") + secondLine);
    EXPECT_THAT(bake().errors, ElementsAre(testing::AllOf(HasSubstr(file + ":2: "), HasSubstr(cause))));
    EXPECT_TRUE(std::filesystem::exists(output() / "models/good.glb"));
    // Without this the next round would report two errors, and ElementsAre accepts exactly one.
    std::filesystem::remove(art() / file);
  }
}

TEST(Arithmetic, FollowsTheUsualRules) {
  // A power binds tighter than a leading minus, so -2^2 is -(2^2). A remainder takes the sign of
  // its divisor, so -1 % 3 is 2. The ramp tells how far 3 lies on the way from 2 to 6: (3 - 2) /
  // (6 - 2) = 0.25.
  const std::pair<const char*, float> cases[] = {
      {"2 + 3*4 - 6/2", 11},
      {"-2^2", -4},
      {"-1 % 3", 2},
      {"size.y + twice", 10},
      {"max(1; cos(0)*3)", 3},
      {"1 < 2 and not 0", 1},
      {"ramp(3; 2; 6)", 0.25f},
      {"4..4", 4},
  };
  for (const auto& [text, expected] : cases) {
    // An entry of the let block may use one before it: twice is 4*2 = 8, and with size.y = 2 the
    // fourth case gives 10.
    const Entry recipe =
        parseDocument(fmt::format("{{let: {{size: [4, 2, 1], twice: size.x*2}}, is: '{}'}}", text), "");
    const Value root(recipe, {});
    EXPECT_FLOAT_EQ(root.in(Scope().withAll(root["let"]))["is"].number(), expected) << text;
  }
}

TEST_F(Baking, AFarStandInIsPlainerLeavesOutSmallPartsAndKeepsTheMaterialSlots) {
  write("materials/steel.yaml", "{metallic: 1}");
  write("materials/lamp.yaml", "{roughness: 0.2}");
  write("models/post.yaml", R"(
far: 20
parts:
  - {cylinder: [0.3, 2], sides: 12, bevel: 0.04, color: red}
  - {box: 0.03, at: [0, 1.2, 0.3], material: steel}
  - {box: 0.3, at: [0, 2.2, 0], material: steel}
  - {box: 0.03, at: [0, 1.4, 0.3], material: lamp}
)");
  ASSERT_THAT(bake().errors, IsEmpty());
  Content content({}, {{}, {output()}});
  const Asset<Mesh> near = content.asset<Mesh>("post");
  ASSERT_TRUE(near->far) << "the recipe asks for a stand-in";
  const Mesh& far = *near->far;
  EXPECT_EQ(near->farFrom, 20);
  ASSERT_EQ(far.sections.size(), 3u) << "the lamp's slot stays, empty";
  ASSERT_EQ(near->sections.size(), 3u);
  const auto triangles = [](const Mesh::Section& section) { return section.indexCount / 3; };
  for (size_t slot = 0; slot < near->sections.size(); ++slot) {
    EXPECT_EQ(far.sections[slot].material.name, near->sections[slot].material.name) << slot;
    // Steel has two boxes of 12 triangles near and only the large one far, and 12 is below 24 *
    // 0.6 = 14.4. The lamp has nothing but a small box, so its count falls to 0.
    EXPECT_LT(triangles(far.sections[slot]), triangles(near->sections[slot]) * 0.6) << slot;
  }
  EXPECT_EQ(&near->at(19), near.get());
  EXPECT_EQ(&near->at(21), &far);
  // The small boxes reach z = 0.3 + 0.015 = 0.315 and the post only its radius of 0.3, so 0.31
  // tells them apart.
  for (const uint32_t index : far.indices) EXPECT_LT(far.vertices[index].position.z, 0.31f) << "no small box";
}

}  // namespace
}  // namespace kelvard::baking
