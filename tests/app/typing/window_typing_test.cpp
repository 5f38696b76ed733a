// Run by window.sh on a virtual display, which clicks, types and moves the mouse with xdotool when this says so.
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

  std::shared_ptr<GameWindow> window_ = GameWindow::open("Kelvard typing", {1280, 720});
  TestWorld world_{{.devices = {.display = window_}}};
};

TEST_F(DesktopInput, AClickAndTheKeyboardTypeIntoAFieldAndALockedMouseLooksAndScrolls) {
  world_.build(R"(
    Screen:
      use: ui/Screen
      children:
        Name:
          use: ui/InputField
          with: {placeholder: Click here and type}
          components: {Rectangle: {anchor: Center, width: 800, height: 96}}
  )");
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

}  // namespace
}  // namespace kelvard
