/*
 * Runs a pause window from three pieces of state: whether it is open, which picker shows and
 * whether play has started. Keys and buttons change that state, and each GUI pass draws the window
 * afresh from it. Closing or reopening goes through one setter that also switches the time scale,
 * while the first opening slows time through a short delayed sequence. The played time is counted
 * per frame and formatted for both the running clock and the completed objective.
 */
#include "player/hud/help_window.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "platform/input/touch_input.h"
#include "platform/render/screen.h"
#include "platform/scene/clock.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/theme.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kPausedTimeScale = 0.0001f;  // near stillness, so that sequences waiting on game time do not end
constexpr float kPauseDelay = 0.01f;         // seconds after opening, so that the scene's first steps have run

// Drawn two to a row, so neighbours share a row: entries 0 and 1 fill the first, 10 and 11 the
// sixth. An even count keeps size / 2 in drawWindow equal to the number of rows.
constexpr std::array<std::string_view, 12> kKeys{"LMB - fire",          "RMB - aim",          "R - reload",
                                                 "C - crouch",          "Space - jump",       "Left Shift - run",
                                                 "1/2 - weapon change", "F - weapon pick up", "Tab - Main Menu",
                                                 "Q - slow motion",     "P - Fullscreen",     "Left Ctrl - prone"};

/// Minutes and seconds, as the run's time is shown.
std::string clockText(float seconds) {
  // The fraction is dropped and minutes do not roll into hours: 125.9 gives 2:05 and 3600 gives
  // 60:00.
  const int whole = static_cast<int>(seconds);
  return fmt::format("{:d}:{:02d}", whole / 60, whole % 60);
}

}  // namespace

void MainMenu::describe(Type<MainMenu>& type) {
  type.field("finishedGame", &MainMenu::finishedGame).field("guiStyle", &MainMenu::guiStyle);
  type.state("open", &MainMenu::open_).state("started", &MainMenu::started_).state("elapsedTime", &MainMenu::elapsed_);
  type.method("StartGame", &MainMenu::StartGame)
      .method("RestartGame", &MainMenu::RestartGame)
      .method("Toggle", &MainMenu::Toggle)
      .method("ToggleFullScreen", &MainMenu::ToggleFullScreen);
}

void MainMenu::onFirstFrame() {
  if (const Ref<SceneObject> player = findWithTag("Player")) {
    // Inactive children count too, so a manager on a switched-off object is found. Without a
    // tagged player the reference stays empty and the window works without touching a weapon.
    weaponManager_ = player->root().inChildren<WeaponManager>(Inactive::Include);
  }
  // Set directly, because setOpen would slow time at once, ahead of the delay in
  // pauseAfterOpening.
  open_ = true;
  start(pauseAfterOpening());
}

TimedSequence MainMenu::pauseAfterOpening() {
  co_await seconds(kPauseDelay);
  // The window may have been closed during the delay; slowing time then would leave the game all
  // but still with no window on screen.
  if (open_) setTimeScale(kPausedTimeScale);
}

void MainMenu::setOpen(bool open) {
  open_ = open;
  // A window closed from inside a picker opens on its main page the next time.
  picker_ = Picker::None;
  setTimeScale(open ? kPausedTimeScale : 1);
}

void MainMenu::Toggle() { setOpen(!open_); }

void MainMenu::StartGame() {
  setOpen(false);
  // Without this flag the next onFrame would put the gun away again. The elapsed time is not
  // reset, so pressing the button later in a run continues the same count.
  started_ = true;
  showSelectedWeapon(true);
  if (weaponManager_ && weaponManager_->SelectedWeapon) {
    weaponManager_->TakeFirstWeapon(Ref<SceneObject>(weaponManager_->SelectedWeapon->object()));
  }
}

void MainMenu::onDestroy() {
  // A closed window has already restored the scale, so one set elsewhere since then is left alone.
  if (open_) setTimeScale(1);
}

void MainMenu::RestartGame() {
  setTimeScale(1);
  scenes().load(0);
}

void MainMenu::ToggleFullScreen() {
  Display& screen = display();
  if (screen.isFullScreen()) return screen.setMode(screen.size(), false);
  // Full screen takes the middle of the sizes on offer, which every screen shows well.
  const std::vector<Resolution> sizes = screen.resolutions();
  // With an even count this is the upper of the two middle entries: of 8 sizes, index 4.
  screen.setMode(sizes.at(sizes.size() / 2), true);
}

void MainMenu::showSelectedWeapon(bool shown) const {
  if (!weaponManager_ || !weaponManager_->SelectedWeapon) return;
  SceneObject& weapon = weaponManager_->SelectedWeapon->object();
  // Called every frame before the start, so it touches the object only when its state has to
  // change.
  if (weapon.activeSelf() != shown) weapon.setActive(shown);
}

void MainMenu::onFrame() {
  if (TouchInput::wasPressed(Key::Tab)) Toggle();
  if (TouchInput::wasPressed(Key::P)) ToggleFullScreen();
  // Repeated each frame, so a weapon that gets selected or shown before the start is put away as
  // well.
  if (!started_) showSelectedWeapon(false);
  if (started_ && !finishedGame) elapsed_ += frameTime();
}

void MainMenu::onGui() {
  const Rect screen = Gui::screen();
  const float unit = canvasScale();
  const Gui pen{.depth = -5, .style = guiStyle};
  if (!open_) {
    if (started_)
      pen.box({std::floor(screen.width / 2 - 110 * unit), 12 * unit, 220 * unit, 40 * unit},
              fmt::format("Your Time | {}", clockText(elapsed_)));
    return;
  }
  // Half of 660 and of 600 units centre the window. At scale 1 on a 1920 x 1080 screen its corner
  // is at 630, 240.
  const Rect window{std::floor(screen.width / 2 - 330 * unit), std::floor(screen.height / 2 - 300 * unit), 660 * unit,
                    600 * unit};
  picker_ == Picker::None ? drawWindow(window, unit) : drawPicker(window, unit);
}

void MainMenu::drawPlate(Rect window, std::string_view title) const {
  // The ground has a depth of its own, -4 against -5, so that texts and buttons stay visible over
  // it. Alpha is forced to 1 whatever the theme's panel colour has.
  Gui{.depth = -4, .color = themeColor("panel").withAlpha(1)}.fill(window);
  Gui{.depth = -5, .style = {.text = themeStyle("title")}}.label(
      {window.x, window.y + 16 * canvasScale(), window.width, 48 * canvasScale()}, title);
}

void MainMenu::drawWindow(Rect window, float unit) {
  const Gui pen{.depth = -5, .style = guiStyle};
  drawPlate(window, "Main Menu");
  const float left = window.x + 30 * unit, line = 30 * unit;
  float y = window.y + 20 * unit;
  // The title ends 64 units below the top edge; the keys start at 20 + 66 = 86.
  y += 66 * unit;
  const Gui keys{.depth = -5, .style = {.text = guiStyle.text, .align = Align::Left}};
  for (size_t i = 0; i < kKeys.size(); ++i) {
    // Even entries go left and odd ones right: entry 5 lands in the right column of row 5 / 2 = 2.
    const float column = i % 2 == 0 ? 0 : window.width / 2 - 20 * unit;
    keys.label({left + column, y + line * static_cast<float>(i / 2), window.width / 2 - 40 * unit, line}, kKeys[i]);
  }
  y += line * static_cast<float>(kKeys.size() / 2) + 16 * unit;
  const Resolution size = display().size();
  keys.label({left, y, window.width - 60 * unit, line},
             fmt::format("Screen: {} x {}   Quality: {}", size.width, size.height, graphics().qualityName()));
  y += line + 10 * unit;
  if (finishedGame) {
    pen.label({window.x, y, window.width, line},
              fmt::format("Objective: Completed with time: {} min", clockText(elapsed_)));
  }
  // Two buttons of (660 - 80) / 2 = 290 units with a gap of 20 leave 30 at either side. The row is
  // measured from the bottom edge, so the objective's line does not move it.
  const float button = (window.width - 80 * unit) / 2, row = window.y + window.height - 140 * unit;
  if (pen.button({left, row, button, 56 * unit}, "Start Game")) StartGame();
  if (pen.button({left + button + 20 * unit, row, button, 56 * unit}, "Restart Game")) RestartGame();
  if (pen.button({left, row + 66 * unit, button, 50 * unit}, "Resolution")) picker_ = Picker::Resolution;
  if (pen.button({left + button + 20 * unit, row + 66 * unit, button, 50 * unit}, "Quality")) picker_ = Picker::Quality;
}

void MainMenu::drawPicker(Rect window, float unit) {
  const Gui pen{.depth = -5, .style = guiStyle};
  // Decided once per pass: a click resets picker_ inside the loop, and the list being drawn must
  // not change with it.
  const bool sizes = picker_ == Picker::Resolution;
  drawPlate(window, sizes ? "Resolution" : "Quality");
  const float left = window.x + 60 * unit, width = window.width - 120 * unit, height = 50 * unit;
  float y = window.y + 80 * unit;
  if (sizes) {
    for (const Resolution& size : display().resolutions()) {
      if (pen.button({left, y, width, height}, fmt::format("{} x {}", size.width, size.height))) {
        // Passing the current mode back changes the size without leaving or entering full screen.
        display().setMode(size, display().isFullScreen());
        picker_ = Picker::None;
      }
      y += height + 8 * unit;
    }
  } else {
    const auto names = Graphics::qualityNames();
    for (size_t level = 0; level < names.size(); ++level) {
      if (pen.button({left, y, width, height}, names[level])) {
        graphics().setQualityLevel(static_cast<int>(level));
        picker_ = Picker::None;
      }
      y += height + 8 * unit;
    }
  }
  if (pen.button({left, window.y + window.height - 70 * unit, width, height}, "Back")) picker_ = Picker::None;
}

}  // namespace kelvard
