/*
 * Builds small scenes from text, runs them for some frames and reads back what the display widgets
 * and the mode-based enablers did. The scenes hold just the objects that a widget needs, such as a
 * camera, a target and a canvas, so positions and distances can be worked out by hand. Components
 * act while frames run, which is why a change to the scene is followed by a run before the next
 * expectation. The table-driven tests make a new world for each row, so no state passes from one
 * row to the next.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/gates/hud_widgets.h"
#include "match/gates/mode_gates.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

// The first sample is taken before any frame has run, so the label must show its start value as
// soon as it is built. The others follow at one-second steps, and the last must find the object
// switched off and not a "0".
TEST(HudWidgets, ATimerCountsDownOnItsLabelAndThenHides) {
  TestWorld world{{.registry = gameRegistry()}};
  world.build("Countdown: {components: {Text: {}, Timer: {timeToStartAt: 3}}}");
  const auto shown = [&] { return world.get<Text>("Countdown").text(); };
  std::vector<std::string> seen{shown()};
  for (int second = 0; second < 3; ++second) {
    world.runFor(1);
    // An inactive label may still hold its last text, so its state is recorded in place of the
    // text.
    seen.push_back(world.object("Countdown").isActive() ? shown() : "off");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "off"}));
}

/// A camera looking along +Z at a post 10 m off; the local player stands by the camera.
class Markers : public testing::Test {
 protected:
  // The wall stands at z 5 and covers x from -3 to 3 and y from -1.5 to 4.5. The line from the eye
  // at height 1.6 to the post's centre at height 1 crosses z 5 at 1.3, and the line to the
  // marker's anchor at 2.5 crosses it at 2.05, so the wall covers both. The player's capsule
  // reaches from 0 to 1.8 and so encloses the eye.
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
  // The picture must have some opacity and the label must be active. If either is off, the marker
  // counts as hidden.
  bool markerShown() {
    SceneObject& marker = world.object("Canvas/Marker");
    return marker.get<Image>()->color.a > 0 && marker.find("Label")->isActive();
  }

  TestWorld world{{.registry = gameRegistry()}};
};

// The post has a collider of its own and the eye is inside the player's capsule, so neither of
// these may count as something that blocks the view.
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

// Builds a scene of its own and takes just the empty world from the fixture, so Hud starts without
// children and whatever is found there later is a money text.
TEST_F(Markers, AtMostThreeMoneyTextsRiseAtOnceEachOverWhatWasStruck) {
  world.build(R"(
Eye: {position: [0, 1.6, 0], tag: MainCamera, components: {Camera: {}}}
Post: {position: [0, 1, 10]}
Hud: {components: {Canvas: {}}}
Network: {components: {RoomMultiplayerMenu: {canvas: Hud, floatingDamageTextTemplate: match/FloatingMoney}}}
)");
  world.runFrames(1);
  const RoomMultiplayerMenu& director = world.get<RoomMultiplayerMenu>("Network");
  // No frame runs between the five calls, so no text can have faded: three are left because of the
  // limit, not because of time.
  for (int hit = 0; hit < 5; ++hit) {
    showFloatingMoney(world.object("Post"), 30, director.floatingDamageTextTemplate, director.canvas);
  }
  const auto texts = world.object("Hud").children();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0]->inChildren<Text>()->text(), "+ $30");
  EXPECT_EQ(texts[0]->get<FloatingText>()->anchorGo.get(), &world.object("Post"));
  world.runFor(3);
  // The children are fetched again, because the list above was taken before the texts went.
  EXPECT_TRUE(world.object("Hud").children().empty()) << "they fade and go";
}

}  // namespace
}  // namespace kelvard

namespace kelvard {
namespace {

// An arrow at the origin and a post ahead on the right, up high: each way of following keeps only its angles.
TEST(HudWidgets, AnArrowInTheWorldKeepsTheAnglesItFollows) {
  // The vector (10, 5, 10) has length 15, so this is (2/3, 1/3, 2/3).
  const Vec3 toPost = normalized(Vec3(10, 5, 10));
  // "Horizontal" drops the height, which leaves about (0.71, 0, 0.71). "Vertical" drops the turn
  // but keeps the climb: the horizontal length 0.94 goes onto z, which gives (0, 0.33, 0.94),
  // still of length 1.
  const struct {
    std::string_view option;
    Vec3 forward;
  } cases[] = {{"Horizontal", normalized(Vec3(1, 0, 1))},
               {"Vertical", Vec3(0, toPost.y, length(horizontal(toPost)))},
               {"Both", toPost}};
  for (const auto& [option, forward] : cases) {
    TestWorld world{{.registry = gameRegistry()}};
    // Doubled braces come out of fmt::format as single ones. The one plain pair takes the option.
    world.build(fmt::format(R"(
Post: {{position: [10, 5, 10]}}
Arrow: {{components: {{r_ArrowController: {{m_Arrow: Arrow, m_Target: Post, m_FollowOption: {}}}}}}}
)",
                            option));
    world.runFrames(1);
    const Vec3 shown = world.object("Arrow").forward();
    // Compares whole vectors by the length of their difference, so an error on any axis counts.
    EXPECT_LT(length(shown - forward), 1e-3f)
        << option << " points along " << shown.x << ", " << shown.y << ", " << shown.z;
    EXPECT_NEAR(world.object("Arrow").eulerAngles().z, 0, 1e-3f) << option << " never rolls";
  }
}

// A screen arrow under a camera that looks along +Z: it takes the nearest tagged object, and turns to it from the way
// the camera looks.
TEST(HudWidgets, AnArrowOnTheScreenTurnsToTheNearestTaggedObject) {
  TestWorld world{{.registry = gameRegistry()}};
  // Right is about 14 m from the eye and Left about 42 m. The arrow is given tags and no target,
  // so it has to find one itself.
  world.build(R"(
Eye: {tag: MainCamera, components: {Camera: {}}}
Right: {position: [10, 0, 10], tag: Goal}
Left: {position: [-30, 0, 30], tag: Goal}
Hud:
  components: {Canvas: {}}
  children:
    Arrow: {components: {Rectangle: {width: 30, height: 30}, r_ArrowController: {m_Arrow: Hud/Arrow, tags: [Goal]}}}
)");
  world.runFrames(1);
  // An arrow without rotation points up, so turning kUp by its rotation gives its direction on the
  // screen, with positive x to the right. A goal 45 degrees to the side gives about 0.71, which
  // clears the bound of 0.6.
  const auto pointsTo = [&] { return world.object("Hud/Arrow").localRotation() * kUp; };
  EXPECT_EQ(world.get<r_ArrowController>("Hud/Arrow").m_Target.get(), &world.object("Right"));
  EXPECT_GT(pointsTo().x, 0.6f) << "the nearer goal lies to the right";
  // Left is now about 4 m away. The arrow already has a target, so this shows that the nearest one
  // is looked for again.
  world.object("Left").setPosition({-3, 0, 3});
  world.runFrames(1);
  EXPECT_LT(pointsTo().x, -0.6f) << "the goal that came nearer lies to the left";
  // The camera now looks along -X, which puts the goal at (-3, 0, 3) 45 degrees to its right
  // although neither has moved.
  world.object("Eye").setEulerAngles({0, -90, 0});
  world.runFrames(1);
  EXPECT_GT(pointsTo().x, 0.6f) << "after a turn to the left, that goal is on the right";
}

}  // namespace
}  // namespace kelvard

namespace kelvard {
namespace {

// Offline, the enabler follows the offline match's mode; the zombie player's own flag comes before any mode.
TEST(ModeGates, AnEnablerOfflineFollowsTheOfflineMode) {
  // The third column lists names in the order of the loop below, because the strings are compared
  // whole. Under "SpClearArea" Clock and Finds go, as they turn activeInSingleplayerClearArea off,
  // while the two that leave it unset stay. A mode that no flag covers leaves all four on.
  const struct {
    std::string_view mode, enemy, shown;
  } cases[] = {{"SpTime", "Zombies", "Clock AsZombie ClearAreas"},
               {"SpFind Object", "Humans", "Finds ClearAreas"},
               {"SpClearArea", "Zombies", "AsZombie ClearAreas"},
               {"SpTime", "ImZombie", "AsZombie"},
               {"SomethingElse", "Zombies", "Clock Finds AsZombie ClearAreas"}};
  for (const auto& [mode, enemy, shown] : cases) {
    TestWorld world{{.registry = gameRegistry()}};
    // The settings are built first and get their mode and enemy before the enablers exist, so that
    // the enablers' first frame already sees both values.
    world.build("GameData: {components: {GameResources: {}}}\nSettings: {components: {ConnectMenu: {}}}");
    world.runFrames(1);
    world.get<ConnectMenu>("Settings").gameMode = mode;
    world.get<ConnectMenu>("Settings").enemyType = enemy;
    world.build(R"(
Clock: {components: {SceneObjectModeBasedEnabler: {activeSpTime: true, activeInSingleplayerClearArea: false}}}
Finds: {components: {SceneObjectModeBasedEnabler: {activeSpFind: true, activeInSingleplayerClearArea: false}}}
AsZombie: {components: {SceneObjectModeBasedEnabler: {activeInImZombieModeSP: true, activeSpTime: true}}}
ClearAreas: {components: {SceneObjectModeBasedEnabler: {activeSpTime: true, activeSpFind: true}}}
)");
    world.runFrames(1);
    std::string seen;
    for (const char* name : {"Clock", "Finds", "AsZombie", "ClearAreas"}) {
      if (world.object(name).activeSelf()) seen += (seen.empty() ? "" : " ") + std::string(name);
    }
    EXPECT_EQ(seen, shown) << mode << " against " << enemy;
  }
}

}  // namespace
}  // namespace kelvard
