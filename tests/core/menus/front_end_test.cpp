/*
 * Exercises the front end's small panels: the nickname entry, the cycling loading text and the
 * panel for returning players, then the sample scene that holds them together. Scenes are built
 * from short texts, input is set on the components directly, and results are read from the
 * preferences, object states and labels.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/menus/first_play.h"
#include "core/menus/front_end.h"
#include "fixtures/test_world.h"
#include "platform/render/display.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

class FrontEnd : public testing::Test {
 protected:
  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(FrontEnd, ANicknameOfThreeToTwelveLettersIsKeptAndAnyOtherIsRefused) {
  // The lengths sit on both sides of each limit: 2 is refused, 3 and 12 are kept, 13 is refused.
  // Five spaces have a permitted length but are still refused.
  const std::pair<const char*, bool> cases[] = {
      {"ab", false}, {"abc", true}, {"abcdefghijkl", true}, {"abcdefghijklm", false}, {"     ", false}};
  int panel = 0;
  for (const auto& [name, kept] : cases) {
    // Without this, a name accepted in an earlier case would still be stored. Each case also gets
    // a path of its own, Panel0, Panel1 and so on, because earlier panels stay in the world.
    preferences().deleteKey("Nickname");
    const std::string path = fmt::format("Panel{}", panel++);
    world.build(
        fmt::format("{}: {{components: {{InputField: {{}}, EnterNicknameUI2: {{inputField: {}}}}}}}", path, path));
    world.get<InputField>(path).setText(name);
    world.get<EnterNicknameUI2>(path).EnterBtn();
    EXPECT_EQ(preferences().getString("Nickname") == name, kept) << '"' << name << '"';
    EXPECT_EQ(world.object(path).activeSelf(), !kept) << '"' << name << '"';
  }
}

TEST_F(FrontEnd, TheLoadingTextRunsThroughItsTextsAndStartsAgain) {
  // The label shows the first text itself; the cycle steps on from it.
  world.build(R"(
Label: {components: {Text: {text: One}, Loadingsdk: {LoadingText: Label, texts: [One, Two], timeTextChange: 0.5}}}
)");
  world.runFrames(1);
  EXPECT_EQ(world.get<Text>("Label").text(), "Two");
  // Each half second is one step: Two wraps round to One, and the next wait brings Two again.
  world.runFor(0.5);
  EXPECT_EQ(world.get<Text>("Label").text(), "One") << "after the last comes the first";
  world.runFor(0.5);
  EXPECT_EQ(world.get<Text>("Label").text(), "Two");
}

TEST_F(FrontEnd, TheReturningPlayersPanelWaitsForTheFirstPlayGreeting) {
  // Back starts active and must be hidden while CheckGameConnection is unset; Back2 starts
  // inactive and must be shown once it is 1. Starting each in the opposite state proves that the
  // component acted.
  world.build("Gui: {components: {ActiveScriptGui: {toActivate: Back}}}\nBack: {}");
  world.runFrames(1);
  EXPECT_FALSE(world.object("Back").activeSelf());
  preferences().setInt("CheckGameConnection", 1);
  world.build("Gui2: {components: {ActiveScriptGui: {toActivate: Back2}}}\nBack2: {active: false}");
  world.runFrames(1);
  EXPECT_TRUE(world.object("Back2").activeSelf());
}

TEST_F(FrontEnd, TheSampleSceneRunsThem) {
  scenes().load("FrontEnd");
  world.runFor(1);
  EXPECT_EQ(scenes().current(), "FrontEnd");
  EXPECT_NE(world.get<Text>("Screen/Panel/Loading").text(), "Loading");
  EXPECT_GT(world.get<CameraViewMenuCar>("Eye").x, 0);
}

}  // namespace
}  // namespace kelvard
