/*
 * Builds small scenes from YAML, draws them offscreen and judges the renderer by the pixels and
 * the draw counts. The fixture sets up one room of ground, wall, eye and gun. A test then hides or
 * moves what stands in its way, takes a picture, changes something and takes another. Colours are
 * compared by wide margins, since light and shading alter the exact values. The counts tell of the
 * last picture drawn, so a picture has to be taken before they are read.
 */
#include <gmock/gmock.h>

#include "fixtures/test_world.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/hand_made_gltf.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/screen.h"

namespace kelvard {
namespace {

// A wall stands so close before the eye that it fills the view; the held gun is drawn by a camera of its own.
constexpr const char* kRoom = R"(
Ground: {components: {MeshRenderer: {mesh: test/ground}}}
Wall:
  position: [0, 1.2, 0.6]
  rotation: [-90, 0, 0]
  components: {MeshRenderer: {mesh: test/panel, color: "#3050ff", doubleSided: true}}
Eye:
  tag: MainCamera
  position: [0, 1.2, 0]
  components:
    Camera: {cullingMask: {except: [Weapon]}}
    CameraShaker: {}
  children:
    GunCamera: {components: {Camera: {depth: 1, clear: Depth, cullingMask: [Weapon], nearClip: 0.01}}}
    Gun:
      layer: Weapon
      position: [0, 0, 0.9]
      rotation: [-90, 0, 0]
      scale: [0.2, 0.2, 0.2]
      components: {MeshRenderer: {mesh: test/panel, color: "#ff2020", shading: Unlit, doubleSided: true}}
)";

struct Rgb {
  int r, g, b;
};

// Takes x and y as fractions from the left and the top, from 0 to just below 1: at 320 by 180,
// (0.5, 0.95) is column 160 of row 171. An x of 1 would land in the next row, and a y of 1 past
// the last. Pixels are four bytes each, and the fourth is dropped.
Rgb pixelAt(const Texture& picture, float x, float y) {
  const size_t column = static_cast<size_t>(x * picture.width), row = static_cast<size_t>(y * picture.height);
  const uint8_t* pixel = &picture.pixels[(row * picture.width + column) * 4];
  return {pixel[0], pixel[1], pixel[2]};
}

Rgb middleOf(const Texture& picture) {
  const uint8_t* pixel =
      &picture.pixels[(static_cast<size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4];
  return {pixel[0], pixel[1], pixel[2]};
}

// Compares the red bytes alone, and a difference of 8 or less does not count. Both pictures must
// have the same size, because the loop runs over the first and reads the second at the same index.
int differingPixels(const Texture& a, const Texture& b) {
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) count += std::abs(a.pixels[i] - b.pixels[i]) > 8;
  return count;
}

// Red must exceed both 150 and twice the green, so white (255, 255, 255) is not counted. Blue is
// not looked at.
int redPixels(const Texture& picture) {
  int count = 0;
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    count += picture.pixels[i] > 150 && picture.pixels[i] > 2 * picture.pixels[i + 1];
  }
  return count;
}

class Views : public testing::Test {
 protected:
  // The models are handed over as files before the room is built, because kRoom asks for
  // test/ground and test/panel by name. The size of 320 by 180 is repeated as plain numbers in the
  // tests below and has to change with them.
  Views()
      : world_({{},
                {{"models/test/ground.glb", handMadeGround(100)},
                 {"models/test/panel.glb", handMadeGround(2)},
                 {"models/test/speck.glb", handMadeGround(0.2f)}}}) {
    world_.build(kRoom);
    world_.runFrames(2);
    display().setMode({320, 180}, false);
  }

  TestWorld world_;
  // One renderer lasts for the whole test, so whatever it keeps from one picture has to survive
  // the changes made before the next. Declared after the world, it is destroyed before it.
  OffscreenRenderer renderer_;
};

// The gun is 0.9 m ahead and the wall 0.6 m, so by depth alone the wall would hide it. It shows
// because GunCamera clears only the depth and draws on top of the eye's picture.
TEST_F(Views, TheHeldGunIsDrawnOverTheWallItReachesInto) {
  const Rgb gun = middleOf(renderer_.takePicture());
  EXPECT_GT(gun.r, 200) << "the gun's red should show in the middle";
  EXPECT_LT(gun.b, 80);

  world_.object("Eye/GunCamera").setActive(false);
  const Rgb wall = middleOf(renderer_.takePicture());
  EXPECT_GT(wall.b, wall.r) << "without its camera the gun is not drawn at all, and the wall shows";
}

// The wall's own red is 48 (0x30), well below that of the horizon, so the red byte tells which of
// the two is seen. The first picture proves that the wall shows at 8 m while no limit of 6 is set.
TEST_F(Views, WhatLiesBeyondItsDrawDistanceIsLeftOut) {
  world_.object("Eye/Gun").setActive(false);
  world_.object("Wall").setPosition({0, 1.2f, 8});
  auto& wall = world_.get<MeshRenderer>("Wall");
  EXPECT_LT(middleOf(renderer_.takePicture()).r, 100) << "the blue wall should show";
  wall.drawDistance = 6;
  EXPECT_GT(middleOf(renderer_.takePicture()).r, 120) << "the wall stands 8 m away, and the pale horizon should show";
}

TEST_F(Views, AFigureFarAwayIsDrawnPlainerUnlessTheViewIsNarrowedOnIt) {
  world_.object("Eye/Gun").setActive(false);
  world_.object("Wall").setActive(false);
  renderer_.takePicture();
  const int base = renderer_.counts().triangles;
  world_.build("Figure: {model: figures/Soldier0, position: [0, 0, 8]}");
  // Gives the triangles that the figure adds, as the total less what was drawn before it was
  // built. The rest of the scene must therefore stay the same between calls.
  const auto figureTriangles = [&](float metres) {
    world_.object("Figure").setPosition({0, 0, metres});
    renderer_.takePicture();
    return renderer_.counts().triangles - base;
  };
  const int near = figureTriangles(8);
  EXPECT_GT(near, 1000);
  EXPECT_LT(figureTriangles(60), near * 3 / 4) << "at 60 m the stand-in should be drawn";
  // At 8 degrees the view spans only about 8.4 m at a distance of 60 m, so the choice of model has
  // to follow the size in the picture and not the metres alone.
  world_.get<Camera>("Eye").fieldOfView = 8;
  EXPECT_EQ(figureTriangles(60), near) << "through a scope it looks near, and is drawn whole";
}

// The sign is pictured 0, 40 and 80 frames after it came, so both its fresh and its settled state
// are seen. No frame runs between destroyNow and the last picture, so the sign must be gone
// without waiting for one.
TEST_F(Views, SceneryThatComesLaterShowsAndGoes) {
  world_.object("Eye/Gun").setActive(false);
  world_.object("Wall").setActive(false);
  world_.runFrames(40);
  EXPECT_EQ(redPixels(renderer_.takePicture()), 0);
  world_.build(
      "Sign: {position: [0, 1.2, 3], rotation: [-90, 0, 0], components: {MeshRenderer: "
      "{mesh: test/panel, color: \"#ff2020\", doubleSided: true}}}");
  for (int picture = 0; picture < 3; ++picture) {
    EXPECT_GT(redPixels(renderer_.takePicture()), 1000) << "before and after it settles, at picture " << picture;
    world_.runFrames(40);
  }
  destroyNow(&world_.object("Sign"));
  EXPECT_EQ(redPixels(renderer_.takePicture()), 0) << "what went is no longer drawn";
}

TEST_F(Views, ASpotLightsOnlyItsCone) {
  world_.object("Eye/Gun").setActive(false);
  world_.object("Wall").setActive(false);
  // Sun, ambient light and fog are turned down or off so that the spot is the main source of
  // brightness. Its cone of 40 degrees from 3 m up lights a circle of about 1.1 m radius. The
  // point 2.5 m aside is outside that circle but only 3.9 m from the lamp, so it is the cone and
  // not the range of 8 that keeps it dark.
  Atmosphere& air = atmosphere();
  air.sun.intensity = 0;
  air.ambient.intensity = 0.05f;
  air.fog.enabled = false;
  world_.object("Eye").setEulerAngles({35, 0, 0});
  world_.build(
      "Spot: {position: [0, 3, 3], rotation: [90, 0, 0], components: {Light: "
      "{color: \"#ffffff\", intensity: 3, range: 8, spotAngle: 40}}}");
  const Texture lit = renderer_.takePicture();
  const Vec3 under = world_.get<Camera>("Eye").worldToScreen({0, 0, 3});
  const Vec3 aside = world_.get<Camera>("Eye").worldToScreen({2.5f, 0, 3});
  const auto brightness = [&](Vec3 point) {
    // Screen points count y upwards from the bottom and picture rows count downwards from the top,
    // so y is turned over.
    const Rgb pixel = pixelAt(lit, point.x / 320, 1 - point.y / 180);
    return pixel.r + pixel.g + pixel.b;
  };
  EXPECT_GT(brightness(under), 150) << "the ground under the spot is lit";
  EXPECT_LT(brightness(aside), 60) << "the ground beside its cone stays dark";
}

// Levels are walked by index, so one added to qualityNames is tested too, but the level without
// shadows must stay at index 0.
TEST_F(Views, EveryQualityLevelDrawsAndOnlyTheLowestHasNoShadows) {
  world_.object("Eye/Gun").setActive(false);
  world_.object("Wall").setPosition({0, 1, 6});
  for (int level = 0; level < static_cast<int>(Graphics::qualityNames().size()); ++level) {
    graphics().setQualityLevel(level);
    const Texture picture = renderer_.takePicture();
    const DrawCounts counts = renderer_.counts();
    EXPECT_GT(counts.triangles, 0) << graphics().qualityName();
    EXPECT_EQ(picture.width, 320);
    EXPECT_LT(middleOf(picture).r, 100) << "the blue wall should show at " << graphics().qualityName();
    EXPECT_EQ(counts.shadowTriangles > 0, level > 0) << graphics().qualityName();
  }
}

TEST_F(Views, MeshesAndTexturesChangedWhileRunningShowAtOnce) {
  // Two by two pixels of four bytes make 16, all 255: the paint starts out white.
  auto texture = std::make_shared<Texture>(Texture{"paint", 2, 2, std::vector<uint8_t>(16, 255)});
  auto& wall = world_.get<MeshRenderer>("Wall");
  world_.object("Eye/Gun").setActive(false);
  wall.setColor(kWhite);
  wall.setTexture(texture);
  EXPECT_GT(middleOf(renderer_.takePicture()).b, 150);

  for (size_t i = 0; i < texture->pixels.size(); i += 4) texture->pixels[i + 1] = texture->pixels[i + 2] = 0;
  // The pixels were altered in place behind the same pointer, so the raised revision is what marks
  // them as new.
  ++texture->revision;
  const Rgb painted = middleOf(renderer_.takePicture());
  EXPECT_GT(painted.r, 3 * painted.b) << "the texture's new red should show";

  wall.setMesh(findAsset<Mesh>("test/speck"));
  const Texture withSpeck = renderer_.takePicture();
  wall.setMesh(findAsset<Mesh>("test/panel"));
  EXPECT_GT(differingPixels(withSpeck, renderer_.takePicture()), 1000) << "the new mesh should show";

  // A copy is spoilt, so that the asset itself stays whole. The wall still wears the red paint, so
  // if it were drawn its pixels would be counted.
  auto broken = std::make_shared<Mesh>(*findAsset<Mesh>("test/panel"));
  broken->indices[4] = 99;
  wall.setMesh(broken);
  EXPECT_EQ(redPixels(renderer_.takePicture()), 0) << "a mesh that names a missing vertex is left out";
}

TEST_F(Views, ASharedColourRepaintsEvenWhatNeverMoved) {
  world_.object("Eye/Gun").setActive(false);
  // These frames and the picture let the scenery settle in its first colours, so the new colour
  // has to reach what has already been drawn and gives no sign of change.
  world_.runFrames(40);
  renderer_.takePicture();
  graphics().setSharedColor("grass", {1, 0, 0});
  const Rgb ground = pixelAt(renderer_.takePicture(), 0.5f, 0.95f);
  EXPECT_GT(ground.r, 3 * ground.g) << "the ground's material is called grass, and should turn red";
}

TEST_F(Views, AnotherGamePicturedAfterAWholeMergeShowsItsOwnScenery) {
  world_.object("Eye/Gun").setActive(false);
  renderer_.takePicture();
  world_.object("Wall").setActive(false);
  renderer_.takePicture();  // the wall left its batch, so all was merged anew

  // The same renderer now draws a second game, so nothing it merged for the first may stand in for
  // the second's scenery.
  TestWorld other({{}, {{"models/test/panel.glb", handMadeGround(2)}}});
  other.build(R"(
Sign: {position: [0, 1.2, 3], rotation: [-90, 0, 0], components: {MeshRenderer: {mesh: test/panel, color: "#ff2020", doubleSided: true}}}
Eye: {tag: MainCamera, position: [0, 1.2, 0], components: {Camera: {}}}
)");
  other.runFrames(2);
  EXPECT_GT(redPixels(renderer_.takePicture()), 1000) << "the second game's red sign should show";
}

// A scale of -1 along x reverses the winding of the triangles, so without a correction the wrong
// side would be culled. A one-sided panel shows its front at one pitch and its back at the other,
// and the twin must agree in both cases.
TEST_F(Views, AMirroredMeshShowsTheSameSidesAsItsTwin) {
  world_.object("Eye/Gun").setActive(false);
  auto& wall = world_.get<MeshRenderer>("Wall");
  wall.ownMaterial().doubleSided = false;
  for (const float pitch : {-90.0f, 90.0f}) {
    world_.object("Wall").setLocalEulerAngles({pitch, 0, 0});
    world_.object("Wall").setLocalScale({1, 1, 1});
    const bool shown = middleOf(renderer_.takePicture()).b > 150;
    world_.object("Wall").setLocalScale({-1, 1, 1});
    EXPECT_EQ(middleOf(renderer_.takePicture()).b > 150, shown) << "turned by " << pitch;
  }
}

TEST_F(Views, AShakeTurnsThePictureButNotTheCamera) {
  // Off centre and 4 m away, the wall has edges in view that move with a shake. The rotation is
  // compared exactly, since the shake may touch the picture but must leave nothing behind in the
  // object.
  world_.object("Wall").setPosition({0.5f, 1, 4});
  const Texture still = renderer_.takePicture();
  const Quat before = world_.object("Eye").rotation();
  world_.get<CameraShaker>("Eye").shakeOnce(8, 2, 0.1f, 1);
  world_.runFrames(6);
  EXPECT_GT(differingPixels(still, renderer_.takePicture()), 500);
  EXPECT_EQ(world_.object("Eye").rotation(), before);
}

}  // namespace
}  // namespace kelvard
