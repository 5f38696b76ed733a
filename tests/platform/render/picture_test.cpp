/*
 * Draws whole scenes off screen and checks the pixels and draw counts of the result. The yard
 * fixture builds one busy scene that its tests photograph, changing the display, graphics or
 * atmosphere settings in between; a second scene measures a town with figures. Checks on pixels
 * ask for broad facts, such as a blue sky or darker ground, and not for exact pictures. The
 * pictures are also saved to a folder for people to look at.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "fixtures/test_world.h"
#include "platform/render/environment.h"
#include "platform/render/hand_made_gltf.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace kelvard {
namespace {

namespace fs = std::filesystem;

// A yard at an afternoon: ground, crates, a barrel, a figure, a lamp, smoke, sparks and a panel of the interface.
constexpr const char* kYard = R"(
Environment:
  components:
    Environment: {sun: {elevation: 38, heading: 240}, fog: {density: 0.008}, sky: {clouds: 0.5}}
Ground:
  components: {MeshRenderer: {mesh: test/ground}}
  children:
    Pond: {position: [-3.2, 0.03, 0.6], components: {MeshRenderer: {mesh: test/pond}}}
Meadow: {components: {Terrain: {ground: Ground}}}
Streak:
  position: [-2, 1, 2]
  components: {TrailRenderer: {time: 0.8, width: [0.12, 0.02], colors: ["#ffe6b0", "#ff803000"], glow: 1}}
Crate: {model: props/crate, position: [1.6, 0, 2.2], rotation: [0, 25, 0]}
Crate2: {model: props/crate, position: [-1.8, 0, 3.6], rotation: [0, -10, 0]}
Barrel: {model: props/barrel, position: [0.4, 0, 4.8]}
Soldier: {model: figures/Soldier0, position: [-0.4, 0, 1.4], rotation: [0, 200, 0]}
Lamp:
  position: [2.6, 1.4, 0.6]
  components: {Light: {color: "#ffb060", intensity: 2, range: 6, halo: 0.5}}
Smoke:
  position: [-3, 0.2, 6]
  components:
    ParticleSystem:
      loop: true
      rate: 25
      lifetime: [2, 3]
      speed: [0.6, 1.1]
      size: [0.6, 1.3]
      spread: 15
      colors: ["#8a8a8ac0", "#70707000"]
      lit: true
Sparks:
  position: [3, 0.4, 4]
  components:
    ParticleSystem:
      loop: true
      rate: 40
      lifetime: [0.4, 0.8]
      speed: [2, 4]
      size: [0.08, 0.16]
      spread: 40
      gravity: 0.5
      colors: ["#ffd080", "#ff600000"]
      glow: 1
Camera:
  tag: MainCamera
  position: [0, 2.2, -4.5]
  rotation: [14, 0, 0]
  components: {Camera: {fieldOfView: 60}}
Hud:
  use: ui/Screen
  children:
    Panel:
      use: ui/Panel
      components: {Rectangle: {anchor: TopLeft, width: 360, height: 150, offset: [40, -40]}}
      children:
        Title: {use: ui/Title, with: {text: "Outpost"}}
        Note: {use: ui/Label, with: {text: "Hold the bridge until the boats come"}}
)";

// The channels are ints, so they can be added and compared without running over a byte.
struct Rgb {
  int r, g, b;
};

Rgb pixelAt(const Texture& picture, float x, float y) {
  // Places are given as shares of the picture, from the left and from the top, so a check works at
  // any size. The clamp puts 1.0 on the last pixel: in a picture 640 wide, 640 becomes 639.
  const int column = std::clamp(static_cast<int>(x * picture.width), 0, picture.width - 1);
  const int row = std::clamp(static_cast<int>(y * picture.height), 0, picture.height - 1);
  const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(row) * picture.width + column) * 4];
  return {pixel[0], pixel[1], pixel[2]};
}

/// Pixels of `a` that are darker, and brighter, than those of `b` by more than `margin` in sum of channels.
std::pair<int, int> darkerAndBrighter(const Texture& a, const Texture& b, int margin) {
  int darker = 0, brighter = 0;
  // Both pictures must be the same size, since they are walked by one index. The fourth byte of
  // each pixel is left out.
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    const int difference =
        a.pixels[i] + a.pixels[i + 1] + a.pixels[i + 2] - b.pixels[i] - b.pixels[i + 1] - b.pixels[i + 2];
    darker += difference < -margin;
    brighter += difference > margin;
  }
  return {darker, brighter};
}

/// Where a look at the pictures finds them: `KELVARD_PICTURES`, or a folder in the system's temporary one.
fs::path pictureFolder() {
  // The variable lets a caller choose the folder, which is created if it does not exist.
  const char* chosen = std::getenv("KELVARD_PICTURES");
  fs::path folder = chosen ? fs::path(chosen) : fs::temp_directory_path() / "kelvard-render-pictures";
  fs::create_directories(folder);
  return folder;
}

class Yard : public testing::Test {
 protected:
  Yard()
      : world_({{},
                {{"models/test/ground.glb", handMadeGround(400)},
                 {"models/test/pond.glb", handMadeGround(3.5f, "pond water", "0.05, 0.12, 0.16, 1")}}}) {
    world_.build(kYard);
    // A second of running gives smoke and sparks time to fill the air before any picture is taken.
    world_.runFrames(60);
    // A tracer's trail curves past the figure.
    for (int frame = 0; frame < 30; ++frame) {
      // The sweep lasts half a second, less than the trail's time of 0.8, so the whole curve is
      // still there when the picture is drawn.
      world_.object("Streak").setPosition(
          {-2.5f + frame * 0.15f, 1.2f + std::sin(frame * 0.1f) * 0.5f, 2 + frame * 0.05f});
      world_.runFrames(1);
    }
  }

  Texture picture(Resolution size) {
    // The size belongs to the display and not to the renderer, so it is set before each picture.
    // No frame is run, so two pictures in a row show the same moment.
    display().setMode(size, false);
    return renderer_.takePicture();
  }

  TestWorld world_;
  OffscreenRenderer renderer_;
};

TEST_F(Yard, ShowsSkyGroundAndPanelAtEveryShapeWithinTheBudget) {
  const fs::path folder = pictureFolder();
  // The shapes are 16:9, 4:3 and 20:9, so the interface is tried with spare room both in height
  // and in width.
  for (const Resolution size : {Resolution{1280, 720}, Resolution{1024, 768}, Resolution{2400, 1080}}) {
    const Texture shown = picture(size);
    shown.savePng(folder / fmt::format("yard-{}x{}.png", size.width, size.height));
    ASSERT_EQ(shown.width, size.width);
    ASSERT_EQ(shown.height, size.height);
    const Rgb sky = pixelAt(shown, 0.7f, 0.03f);
    EXPECT_GT(sky.b, sky.r) << "the top of the picture should be blue sky at " << size.width << "x" << size.height;
    // The interface keeps its proportions and fits the tighter side: 1024x768 gives min(0.8, 1.07)
    // = 0.8.
    const float scale = std::min(size.width / 1280.0f, size.height / 720.0f);
    // In units of a 1280x720 screen the panel spans 40 to 400 across and 40 to 190 down, so the
    // point (50, 120) lies just inside its left edge.
    const Rgb panel = pixelAt(shown, 50 * scale / size.width, 120 * scale / size.height);
    EXPECT_LT(panel.r + panel.g + panel.b, 200) << "the panel should be dark";
    const DrawCounts counts = renderer_.counts();
    EXPECT_LE(counts.drawCalls, 150);
    EXPECT_LE(counts.triangles, 200000);
    // The map of what stands still is kept from the first picture on.
    if (size.width == 1280) {
      EXPECT_GT(counts.shadowTriangles, 0) << "the sun casts shadows";
    }
  }
}

TEST_F(Yard, ShadowsDarkenAndFogHidesTheDistance) {
  const Texture lit = picture({640, 360});
  graphics().shadows = false;
  // Nothing but the shadows has changed since the picture before, so any difference between the
  // two is theirs.
  const Texture unshadowed = picture({640, 360});
  unshadowed.savePng(pictureFolder() / "unshadowed.png");
  lit.savePng(pictureFolder() / "shadowed.png");
  EXPECT_EQ(renderer_.counts().shadowTriangles, 0);
  const auto [darker, brighter] = darkerAndBrighter(lit, unshadowed, 30);
  // That is 921 of 230400 pixels. A pixel counts when its three channels together differ by more
  // than 30, which leaves small deviations out.
  EXPECT_GT(darker, 640 * 360 / 250) << "shadows should darken a part of the picture";
  EXPECT_EQ(brighter, 0) << "shadows should only ever darken";

  // The yard's own density is 0.008; at 2 even the near ground should vanish into the fog.
  atmosphere().fog.density = 2;
  const Texture foggy = picture({640, 360});
  const Color horizon = atmosphere().sky.horizon;
  const Rgb ground = pixelAt(foggy, 0.5f, 0.7f);
  EXPECT_NEAR(ground.r, horizon.r * 255, 12) << "thick fog takes on the horizon's colour";
  EXPECT_NEAR(ground.b, horizon.b * 255, 12);
}

TEST_F(Yard, TheSunsMapOfStillThingsIsKeptUntilTheViewStepsAway) {
  // This picture is taken only to have the map drawn; the counts read below are those of the later
  // ones.
  picture({640, 360});
  SceneObject& camera = world_.object("Camera");
  camera.translate({0.1f, 0, 0});
  picture({640, 360});
  EXPECT_EQ(renderer_.counts().shadowTriangles, 0) << "a small step keeps the map";
  camera.translate({30, 0, 0});
  picture({640, 360});
  EXPECT_GT(renderer_.counts().shadowTriangles, 0) << "a long one draws it again";
}

TEST_F(Yard, TheNightSkyHasStars) {
  Atmosphere& air = atmosphere();
  // The sky is replaced as a whole, so fields not named here go back to their defaults and do not
  // keep the yard's values.
  air.sky = {.zenith = {0.02f, 0.03f, 0.08f}, .horizon = {0.10f, 0.12f, 0.20f}, .clouds = 0.2f, .stars = 1};
  air.sun = {.elevation = 30, .heading = 240, .color = {0.6f, 0.7f, 1}, .intensity = 0.25f};
  air.ambient.intensity = 0.25f;
  // The fog is given the new horizon's colour, so that the distance blends into the night sky.
  air.fog.color = air.sky.horizon;
  const Texture night = picture({1280, 720});
  night.savePng(pictureFolder() / "night.png");
  int stars = 0;
  // Only the top sixth of the picture is searched, and only from column 420 on, because the panel
  // with its light text ends at 400.
  for (int row = 0; row < 120; ++row) {
    for (int column = 420; column < 1280; ++column) {
      const Rgb pixel = pixelAt(night, (column + 0.5f) / 1280, (row + 0.5f) / 720);
      // The three channels must average above 100, far brighter than the dark sky set above.
      stars += pixel.r + pixel.g + pixel.b > 300;
    }
  }
  EXPECT_GT(stars, 10);
  // The area searched holds 860 * 120 = 103200 pixels, so this allows just under 2% of them to be
  // bright.
  EXPECT_LT(stars, 2000) << "stars should be points in a dark sky";
}

TEST(MatchView, FourteenFiguresInTheTownStayWithinTheBudget) {
  TestWorld world;
  world.build(R"(
Light: {use: maps/EmpireLight}
Town: {model: maps/Empire}
Camera:
  tag: MainCamera
  position: [6, 1.7, -52]
  rotation: [4, -25, 0]
  components: {Camera: {fieldOfView: 65, farClip: 600}}
)");
  // The figures stand in two rows of seven, x from -7 to 2 in steps of 1.5 and z at -46 and -43.5,
  // and take turns among three models.
  for (int i = 0; i < 14; ++i) {
    world.build(fmt::format("Figure{}: {{model: figures/Soldier{}, position: [{}, 0, {}], rotation: [0, 190, 0]}}", i,
                            i % 3, (i % 7) * 1.5f - 7, -46 + (i / 7) * 2.5f));
  }
  world.runFrames(2);
  // Figures that have moved are not merged with the town.
  for (int i = 0; i < 14; ++i) world.object(fmt::format("Figure{}", i)).translate({0.1f, 0, 0});
  OffscreenRenderer renderer;
  display().setMode({1280, 720}, false);
  // The first picture is left out of the timing, since it also draws what later ones can reuse,
  // such as the shadow map.
  renderer.takePicture();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kPictures = 5;
  // The count starts at 1 because the last of the five timed pictures is taken after the loop,
  // where it is kept to be saved.
  for (int i = 1; i < kPictures; ++i) renderer.takePicture();
  const Texture shown = renderer.takePicture();
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kPictures;
  shown.savePng(pictureFolder() / "town.png");
  const DrawCounts counts = renderer.counts();
  // The time depends on the machine, so it is only printed; the budget is checked by the counts.
  std::cout << fmt::format("the town at 1280x720: {:.1f} ms, {} draw calls, {} triangles, {} in the shadow map\n",
                           milliseconds, counts.drawCalls, counts.triangles, counts.shadowTriangles);
  EXPECT_LE(counts.drawCalls, 150);
  EXPECT_LE(counts.triangles, 200000);
}

TEST(Renderer, SaysWhatIsMissingWithoutAContext) {
  try {
    // No world or offscreen renderer is made first, so there is no context to draw with. The
    // constructor has to throw a runtime_error that says what it needs; getting past this line
    // fails the test.
    Renderer renderer;
    FAIL() << "a renderer was made without a context";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("OpenGL ES 3.0"));
  }
}

}  // namespace
}  // namespace kelvard
