#include <gtest/gtest.h>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/gates/hud_widgets.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

TEST(HudWidgets, ATimerCountsDownOnItsLabelAndThenHides) {
  TestWorld world{{.registry = gameRegistry()}};
  world.build("Countdown: {components: {Text: {}, Timer: {timeToStartAt: 3}}}");
  const auto shown = [&] { return world.get<Text>("Countdown").text(); };
  std::vector<std::string> seen{shown()};
  for (int second = 0; second < 3; ++second) {
    world.runFor(1);
    seen.push_back(world.object("Countdown").isActive() ? shown() : "off");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "off"}));
}

/// A camera looking along +Z at a post 10 m off; the local player stands by the camera.
class Markers : public testing::Test {
 protected:
  void build(bool wall) {
    world.build(std::string(R"(
Eye: {position: [0, 1.6, 0], tag: MainCamera, components: {Camera: {}}}
Post: {position: [0, 1, 10], components: {BoxCollider: {size: [0.5, 2, 0.5]}}}
Me:
  tag: Player
  components: {NetworkView: {}, CharacterController: {height: 1.8, center: [0, 0.9, 0]}, PlayerNetworkController: {}}
Canvas:
  components: {Canvas: {}}
  children:
    Marker:
      components: {Rectangle: {width: 40, height: 40}, Image: {color: white}, FloatingImage: {anchorGo: Post, offset: [0, 1.5, 0], DontShowWhenBlocked: true}}
      children: {Label: {components: {Text: {text: "!"}}}}
)") + (wall ? "Wall: {position: [0, 1.5, 5], components: {BoxCollider: {size: [6, 6, 0.5]}}}\n" : ""));
    world.runFrames(2);
  }
  bool markerShown() {
    SceneObject& marker = world.object("Canvas/Marker");
    return marker.get<Image>()->color.a > 0 && marker.find("Label")->isActive();
  }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(Markers, AMarkerShowsOverAnObjectInPlainView) {
  build(false);
  EXPECT_TRUE(markerShown());
}

TEST_F(Markers, AMarkerBehindAWallIsHiddenThoughItsObjectIsInView) {
  build(true);
  EXPECT_FALSE(markerShown());
}

}  // namespace
}  // namespace kelvard

namespace kelvard {
namespace {

TEST_F(Markers, AtMostThreeMoneyTextsRiseAtOnceEachOverWhatWasStruck) {
  world.build(R"(
Eye: {position: [0, 1.6, 0], tag: MainCamera, components: {Camera: {}}}
Post: {position: [0, 1, 10]}
Hud: {components: {Canvas: {}}}
Network: {components: {RoomMultiplayerMenu: {canvas: Hud, floatingDamageTextTemplate: match/FloatingMoney}}}
)");
  world.runFrames(1);
  const RoomMultiplayerMenu& director = world.get<RoomMultiplayerMenu>("Network");
  for (int hit = 0; hit < 5; ++hit) {
    showFloatingMoney(world.object("Post"), 30, director.floatingDamageTextTemplate, director.canvas);
  }
  const auto texts = world.object("Hud").children();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0]->inChildren<Text>()->text(), "+ $30");
  EXPECT_EQ(texts[0]->get<FloatingText>()->anchorGo.get(), &world.object("Post"));
  world.runFor(3);
  EXPECT_TRUE(world.object("Hud").children().empty()) << "they fade and go";
}

}  // namespace
}  // namespace kelvard
