/*
 * Plays through the help window as a user would, by tapping the texts it draws and pressing Tab or
 * P, and checks the pause, the run's clock and the display settings. The window is drawn by the
 * GUI pass, so a test runs two frames before it looks for the first text.
 */
#include "player/hud/help_window.h"

#include "app/component_types.h"
#include "platform/scene/clock.h"
#include "platform/ui/screen_fixture.h"

namespace kelvard {
namespace {

class HelpWindow : public ScreenTest {
 protected:
  HelpWindow() : ScreenTest(gameRegistry()) {}

  /// The GUI pass hears the tap as it draws, so what the tap opens shows a frame later.
  void tapText(const std::string& wanted) {
    // Wants the whole text to match and takes the first that does. It returns right after the tap,
    // because the frames it runs change what is on the screen.
    for (const VisibleText& text : visibleTexts()) {
      if (text.text != wanted) continue;
      tap(text.screenRect.center());
      return world.runFrames(1);
    }
    ADD_FAILURE() << "no \"" << wanted << "\" on the screen";
  }
  bool shows(std::string_view wanted) {
    for (const std::string& text : texts()) {
      if (text.find(wanted) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(HelpWindow, ItOpensPausedAndTimesTheRunFromTheStartToTheObjective) {
  show("Help: {components: {MainMenu: {}}}");
  world.runFrames(2);
  MainMenu& help = get<MainMenu>("Help");
  EXPECT_LT(timeScale(), 0.001f) << "the scene waits under the window";
  EXPECT_TRUE(shows("Main Menu") && shows("LMB - fire") && shows("Left Ctrl - prone") && shows("1280 x 720"));

  tapText("Start Game");
  EXPECT_FALSE(help.isOpen());
  EXPECT_EQ(timeScale(), 1);
  world.runFor(2.1);
  EXPECT_TRUE(shows("Your Time | 0:02"));

  press(Key::Tab);
  const float paused = help.elapsed();
  world.runFor(3);
  EXPECT_TRUE(help.isOpen());
  EXPECT_NEAR(help.elapsed(), paused, 0.01f) << "no time passes while the window is open";
  press(Key::Tab);
  world.runFor(1);
  help.finishedGame = true;
  world.runFor(5);
  // The clock ran for 2.1 s before the pause and 1 s after it, 3.1 s in all; the 3 s under the
  // window and the 5 s after the objective add nothing.
  EXPECT_NEAR(help.elapsed(), 3.1f, 0.1f) << "the clock stops at the objective";
  press(Key::Tab);
  EXPECT_TRUE(shows("Objective: Completed with time: 0:03 min"));
}

TEST_F(HelpWindow, PicksResolutionAndQualityAndTogglesFullScreenWithP) {
  show("Help: {components: {MainMenu: {}}}");
  world.runFrames(2);
  tapText("Resolution");
  tapText("1024 x 768");
  EXPECT_EQ(display().size(), (Resolution{1024, 768}));
  tapText("Quality");
  tapText(std::string(Graphics::qualityNames()[1]));
  EXPECT_EQ(graphics().qualityLevel(), 1);
  press(Key::P);
  EXPECT_TRUE(display().isFullScreen());
  EXPECT_EQ(display().size(), (Resolution{1280, 720})) << "full screen takes the middle size on offer";
  press(Key::P);
  EXPECT_FALSE(display().isFullScreen()) << "and P leaves it again";
}

}  // namespace
}  // namespace kelvard
