#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/display.h"

namespace kelvard {

class Application;

/// Why no window could be opened, in words for the player.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The desktop window that shows one application and hears its player, with an OpenGL ES 3.0 context and the
/// renderer on it. One to a process, used from the thread that opened it.
class GameWindow final : public Display {
 public:
  /// Throws a `WindowError` that names what is missing: a display, or OpenGL ES 3.0.
  static std::shared_ptr<GameWindow> open(const std::string& title, Resolution size);
  GameWindow(const GameWindow&) = delete;
  ~GameWindow() override;

  /// Takes up the size and full screen that the player last left, from the preferences of `game`.
  void restoreMode(Application& game);
  /// Hands what the player did since the last call to the input of `game`, and applies what the game wants of the
  /// window. Closing the window asks the game to quit; losing the focus or being minimised suspends it.
  void handleEvents(Application& game);
  /// Sleeps until the next frame is due, at the display's refresh rate or the game's lower target.
  void waitForNextFrame(Application& game);

  void present() override;
  Resolution size() const override;
  bool isFullScreen() const override;
  void setMode(Resolution size, bool fullScreen) override;
  std::vector<Resolution> resolutions() const override;
  /// In the desktop's browser; only http and https addresses.
  void openUrl(const std::string& url) override;

 private:
  struct Parts;

  explicit GameWindow(std::unique_ptr<Parts> parts);
  void rememberMode(Resolution size, bool fullScreen) const;
  void applyWishes();

  std::unique_ptr<Parts> parts_;
};

}  // namespace kelvard
