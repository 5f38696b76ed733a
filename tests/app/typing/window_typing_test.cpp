// Run by window.sh on a virtual display, which clicks, types and moves the mouse with xdotool when the first test
// says so. The desktop has no fingers or input method to drive, so the second test posts their events itself; the
// others change the window's mode and open a web address.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>

#include "fixtures/test_world.h"
#include "platform/input/touch_input.h"
#include "platform/ui/input_field.h"
#include "platform/window/game_window.h"

namespace kelvard {
namespace {

using Clock = std::chrono::steady_clock;

class DesktopInput : public testing::Test {
 protected:
  /// Runs frames of the window until `done` holds, or for at most 20 seconds; says whether it came to hold.
  bool runUntil(const std::function<bool()>& done) {
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
      window_->handleEvents(world_.application());
      world_.runFrames(1);
      if (done()) return true;
      window_->waitForNextFrame(world_.application());
    }
    return false;
  }
  void runFor(std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    runUntil([&] { return Clock::now() > end; });
  }
  /// The script acts on this.
  static void announce(const char* stage) { std::cout << stage << std::endl; }

  void buildField() {
    world_.build(R"(
      Screen:
        use: ui/Screen
        children:
          Name:
            use: ui/InputField
            with: {placeholder: Click here and type}
            components: {Rectangle: {anchor: Center, width: 800, height: 96}}
    )");
  }

  // One window serves every test, as in the game: started again in one process, SDL now and then misses the
  // display and falls back to its offscreen driver.
  static void SetUpTestSuite() { window_ = GameWindow::open("Kelvard typing", {1280, 720}); }
  static void TearDownTestSuite() { window_.reset(); }

  static inline std::shared_ptr<GameWindow> window_;
  TestWorld world_{{.devices = {.display = window_}}};
};

TEST_F(DesktopInput, AClickAndTheKeyboardTypeIntoAFieldAndALockedMouseLooksAndScrolls) {
  buildField();
  const InputField& field = world_.get<InputField>("Screen/Name");
  announce("ready");
  EXPECT_TRUE(runUntil([&] { return field.text() == "Ann"; })) << "the field holds '" << field.text() << "'";
  runFor(std::chrono::milliseconds(1500));  // for its picture

  TouchInput::setCursorLocked(true);
  float look = 0, wheel = 0;
  announce("locked");
  EXPECT_TRUE(runUntil([&] {
    look += TouchInput::axis(Axis::MouseX);
    wheel += TouchInput::axis(Axis::MouseScrollWheel);
    return look > 1 && wheel > 0;
  })) << "a locked mouse looked "
      << look << " to the right and scrolled " << wheel;
}

void postFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.tfinger = {.type = type, .fingerId = finger, .x = x, .y = y, .pressure = 1};
  SDL_PushEvent(&event);
}

TEST_F(DesktopInput, FingersCountFromTheBottomLeftAndOnlyFinishedTextIsTyped) {
  buildField();
  InputField& field = world_.get<InputField>("Screen/Name");
  field.activate();
  SDL_Event composing{};
  composing.edit = {.type = SDL_TEXTEDITING, .text = "ka", .start = 0, .length = 2};
  SDL_PushEvent(&composing);
  SDL_Event typed{};
  typed.text.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "か", sizeof typed.text.text);
  SDL_PushEvent(&typed);
  runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(field.text(), "か") << "a composition counts only once the input method has finished it";

  const Resolution size = window_->size();
  postFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  postFinger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
  runFor(std::chrono::milliseconds(50));
  const std::span<const Touch> touches = TouchInput::touches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].finger, 7);
  EXPECT_FLOAT_EQ(touches[0].position.x, size.width * 0.25f);
  EXPECT_FLOAT_EQ(touches[0].position.y, size.height * 0.75f) << "screen points count from the bottom";
  EXPECT_FLOAT_EQ(touches[1].position.x, size.width * 0.75f);

  postFinger(SDL_FINGERUP, 7, 0.25f, 0.25f);
  postFinger(SDL_FINGERUP, 8, 0.75f, 0.5f);
  runFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(TouchInput::touches().empty()) << "lifted fingers stay on the screen";
}

TEST_F(DesktopInput, GoesFullScreenAtAResolutionOnOfferAndBackIntoAWindow) {
  const std::vector<Resolution> offered = window_->resolutions();
  ASSERT_FALSE(offered.empty());
  EXPECT_TRUE(std::ranges::is_sorted(offered, {}, [](Resolution size) { return size.width * size.height; }));

  window_->setMode(offered.back(), true);
  runFor(std::chrono::milliseconds(500));
  EXPECT_TRUE(window_->isFullScreen());
  EXPECT_EQ(window_->size(), offered.back());

  window_->setMode({800, 600}, false);
  EXPECT_TRUE(runUntil([&] {
    return window_->size() == Resolution{800, 600};
  })) << "the window is "
      << window_->size().width << "x" << window_->size().height;
  EXPECT_FALSE(window_->isFullScreen());
}

/// window.sh puts an `xdg-open` on the path that writes down what it was given, and reads it afterwards.
TEST_F(DesktopInput, OpensOnlyWebAddressesInTheBrowserAsOneArgument) {
  window_->openUrl("file:///etc/passwd");
  window_->openUrl("https://example.org/a b?q=1&r=$(false);'");
  runFor(std::chrono::milliseconds(300));
}

}  // namespace
}  // namespace kelvard
