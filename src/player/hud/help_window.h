#pragma once

#include "platform/scene/objects.h"
#include "platform/ui/gui.h"

namespace kelvard {

class WeaponManager;

/// A scene's own pause and help window, drawn in the GUI pass: the keys, the screen's resolution and quality, and the
/// run's time. It opens as the scene starts, with the game paused and the gun put away; "Start Game" plays, Tab
/// toggles it, P toggles full screen. The time runs from the start until the scene's objective says it is finished.
class MainMenu final : public Component {
 public:
  bool finishedGame = false;  // set by what ends the scene's objective
  GuiStyle guiStyle;

  static void describe(Type<MainMenu>& type);

  void StartGame();
  void RestartGame();
  /// Opens or closes the window, pausing the game while it is open.
  void Toggle();
  void ToggleFullScreen();
  bool isOpen() const { return open_; }
  /// Seconds played since "Start Game", until the objective was finished.
  float elapsed() const { return elapsed_; }

 private:
  enum class Picker { None, Resolution, Quality };

  void onFirstFrame() override;
  void onFrame() override;
  /// Left open, it would leave the next scene all but still.
  void onDestroy() override;
  void onGui() override;
  TimedSequence pauseAfterOpening();
  void setOpen(bool open);
  /// The window's opaque ground and its title.
  void drawPlate(Rect window, std::string_view title) const;
  void drawWindow(Rect window, float unit);
  void drawPicker(Rect window, float unit);
  void showSelectedWeapon(bool shown) const;

  Ref<WeaponManager> weaponManager_;
  bool open_ = false;
  bool started_ = false;
  float elapsed_ = 0;
  Picker picker_ = Picker::None;
};

}  // namespace kelvard
