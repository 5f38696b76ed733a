// Run by window.sh on a virtual display, which clicks and types into the window with xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "fixtures/test_world.h"
#include "platform/ui/input_field.h"
#include "platform/window/game_window.h"

namespace kelvard {
namespace {

TEST(GameWindow, TakesAClickAndTypedTextFromTheDesktop) {
  const std::shared_ptr<GameWindow> window = GameWindow::open("Kelvard typing", {1280, 720});
  TestWorld world({.devices = {.display = window}});
  world.build(R"(
    Screen:
      use: ui/Screen
      children:
        Name:
          use: ui/InputField
          with: {placeholder: Click here and type}
          components: {Rectangle: {anchor: Center, width: 800, height: 96}}
  )");
  const InputField& field = world.get<InputField>("Screen/Name");
  std::cout << "ready" << std::endl;

  using Clock = std::chrono::steady_clock;
  // Once the text is in, the window stays a moment longer to have its picture taken.
  std::optional<Clock::time_point> typed;
  for (const auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
    window->handleEvents(world.application());
    world.runFrames(1);
    if (!typed && field.text() == "Ann") typed = Clock::now();
    if (typed && Clock::now() - *typed > std::chrono::seconds(2)) break;
    window->waitForNextFrame(world.application());
  }
  EXPECT_EQ(field.text(), "Ann") << "the field took no click or typing from the desktop";
}

}  // namespace
}  // namespace kelvard
