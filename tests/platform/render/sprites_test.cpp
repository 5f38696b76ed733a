#include <gmock/gmock.h>

#include "fixtures/test_world.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/screen.h"

namespace kelvard {
namespace {

constexpr const char* kTextures[] = {"effects/blood", "effects/chips", "effects/fire",  "effects/flash", "effects/glow",
                                     "effects/hole",  "effects/smoke", "effects/splat", "effects/scorch"};
constexpr int kSprites = std::size(kTextures) + 1;  // the last is the soft dot of no texture

/// A row of sprites on grey, each of its own texture, near and far by turns so that from far to near the textures
/// alternate.
std::string rowOfSprites() {
  std::string yaml = R"(
Eye:
  tag: MainCamera
  components: {Camera: {clear: Color, background: "#808080"}}
)";
  for (int i = 0; i < kSprites; ++i) {
    const std::string texture = i < static_cast<int>(std::size(kTextures)) ? kTextures[i] : "none";
    yaml += fmt::format(R"(Sprite{}:
  position: [{}, 0, {}]
  components:
    ParticleSystem: {{burst: 1, lifetime: [100, 100], speed: [0, 0], size: [1.2, 1.2],
                     colors: ["#ffffff", "#ffffff"], texture: {}}}
)",
                        i, (i - kSprites / 2) * 2, i % 2 ? 5.5f : 5, texture);
  }
  return yaml;
}

/// The colour that one column of the picture adds to the grey, summed down its rows: the same wherever a sprite turns.
using Ink = std::array<double, 3>;

std::vector<Ink> inkByColumn(const Texture& picture) {
  std::vector<Ink> ink(picture.width);
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(row) * picture.width + column) * 4];
      for (int channel = 0; channel < 3; ++channel) ink[column][channel] += std::abs(pixel[channel] - 128);
    }
  }
  return ink;
}

class Sprites : public testing::Test {
 protected:
  Sprites() {
    world_.build(rowOfSprites());
    display().setMode({480, 120}, false);
    world_.runFrames(1);
  }

  SceneObject& sprite(int i) { return world_.object(fmt::format("Sprite{}", i)); }

  /// The others are switched off, and so thrown anew when they are switched on again.
  void showOnly(std::optional<int> shown) {
    for (int i = 0; i < kSprites; ++i) sprite(i).setActive(!shown || i == *shown);
    world_.runFrames(1);
  }

  /// Where sprite `i` is drawn: halfway to each neighbour.
  std::pair<int, int> columnsOf(int i) {
    const auto screenX = [&](int j) { return Camera::main()->worldToScreen(sprite(j).position()).x; };
    const float left = i == 0 ? 0 : (screenX(i - 1) + screenX(i)) / 2;
    const float right = i == kSprites - 1 ? 480 : (screenX(i) + screenX(i + 1)) / 2;
    return {static_cast<int>(left), static_cast<int>(right)};
  }

  TestWorld world_;
  OffscreenRenderer renderer_;
};

TEST_F(Sprites, ManyTexturesShareAFewCallsAndEachSpriteShowsItsOwn) {
  showOnly(std::nullopt);
  const std::vector<Ink> together = inkByColumn(renderer_.takePicture());
  const int callsForAll = renderer_.counts().drawCalls;
  for (int i = 0; i < kSprites; ++i) {
    const auto [left, right] = columnsOf(i);
    showOnly(i);
    const std::vector<Ink> alone = inkByColumn(renderer_.takePicture());
    for (int channel = 0; channel < 3; ++channel) {
      double inkAlone = 0, inkTogether = 0;
      for (int column = left; column < right; ++column) {
        inkAlone += alone[column][channel];
        inkTogether += together[column][channel];
      }
      EXPECT_GT(inkAlone, 500) << "sprite " << i << " shows";
      EXPECT_NEAR(inkTogether, inkAlone, inkAlone * 0.05 + 50)
          << "sprite " << i << " shows another's texture among the others, in channel " << channel;
    }
  }
  const int callsForOne = renderer_.counts().drawCalls;
  EXPECT_LE(callsForAll - callsForOne, 1) << "ten textures take two calls";
}

}  // namespace
}  // namespace kelvard
