#include <gtest/gtest.h>

#include <cstdlib>

#include "app/component_types.h"
#include "platform/math/rotation.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "playtest/playthrough.h"

namespace kelvard {
namespace {

/// Where a player may stand and look in a map, by the camera that the map's scene holds.
struct View {
  const char* name;
  Vec3 eye, look;
};

// From the eyes of a player: the spawn lanes, the streets on either side, the square, a room, a hall's roof, and a
// sweep of the whole town from above its roofs.
constexpr View kEmpireViews[] = {
    {"south_lane", {-30, 1.7f, -56}, {-5, 2, -40}},    {"west_street", {-54, 1.7f, -40}, {-52, 2.5f, 0}},
    {"east_street", {54, 1.7f, 40}, {52, 2.5f, 0}},    {"to_the_square", {0, 1.7f, -36}, {0, 3, 0}},
    {"square", {-9, 1.7f, -14}, {8, 4, 10}},          {"clock_tower", {3, 1.7f, 5}, {24, 12, 25}},
    {"room", {-12.5f, 1.7f, -21.5f}, {-8, 1.4f, -28}}, {"hall_roof", {21, 6.2f, -12}, {-10, 3, 10}},
    {"north_lane", {30, 1.7f, 56}, {5, 2, 40}},        {"over_the_roofs", {-45, 26, -62}, {0, 0, 0}},
};

/// The game's pictures of one map, with what each cost to draw. Writes them into $KELVARD_PICTURES if it is set.
class MapViews : public testing::Test {
 protected:
  void SetUp() override {
    try {
      renderer.emplace();
    } catch (const std::exception& failure) {
      GTEST_SKIP() << "no pictures without OpenGL ES 3.0: " << failure.what();
    }
    play.select("ann");
    play.wait(0.5);
  }

  void load(const std::string& scene) {
    play.inside([&] { scenes().load(scene); });
    play.wait(1);
  }

  DrawCounts look(const View& view) {
    play.inside([&] {
      const Ref<SceneObject> camera = findWithTag(kMainCameraTag);
      ASSERT_TRUE(camera) << "the scene has no camera";
      camera->setPosition(view.eye);
      camera->setRotation(lookRotation(view.look - view.eye));
    });
    play.wait(0.1);
    return play.inside([&] {
      const Texture picture = renderer->takePicture();
      if (const char* folder = std::getenv("KELVARD_PICTURES"))
        picture.savePng(std::string(folder) + "/" + view.name + ".png");
      return renderer->counts();
    });
  }

  std::optional<OffscreenRenderer> renderer;
  Playthrough play{shippedContent(), {}};
};

TEST_F(MapViews, EveryViewOfEmpireKeepsWithinTheDrawingBudget) {
  load("Empire");
  for (const View& view : kEmpireViews) {
    const DrawCounts counts = look(view);
    EXPECT_LE(counts.drawCalls, 150) << view.name;
    EXPECT_LE(counts.triangles, 200'000) << view.name;
    std::printf("%-16s %4d draw calls %7d triangles %7d in shadows\n", view.name, counts.drawCalls, counts.triangles,
                counts.shadowTriangles);
  }
}

}  // namespace
}  // namespace kelvard
