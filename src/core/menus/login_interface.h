#pragma once

#include <string_view>

#include "platform/scene/type.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The account panel of the main menu: a status line, the login, register and recover panels, and the panels that the
/// login switches to. The buttons on it are menu buttons; the account's sequences write the status line.
class LoginInterface final : public Component {
 public:
  static inline Static<Ref<LoginInterface>> instance;

  static constexpr Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kCyan{0, 1, 1, 1}, kGreen{0, 1, 0, 1};

  /// The status line.
  Ref<Text> Feedback;
  Ref<SceneObject> Main, Register, Recover;
  Ref<InputField> Username, RecoverUsername, Password, RegisterUsername, RegisterPassword, RegisterPasswordConfirm;
  Ref<SceneObject> keepOrResetStatsPanel;
  Ref<SceneObject> loadSavePanel, profileSingleplayerPanel;  // either may be missing

  /// 0 login, 1 register, 2 recover, 3 keep or reset, 4 saved games, 5 offline profile, 6 leaderboard (a login first
  /// when there is no account), -1 none; any other changes nothing.
  void SetScreen(int screen);
  /// The next login sends the offline counters and opens the offline profile.
  void SubmitScores();
  /// Shows the panel at a login, register or recover screen.
  void Open(int screen);
  /// Hides the panel, and shows the first menu where there is one.
  void Close();

  /// On the live panel's status line, if there is one; never read as tags.
  static void ShowStatus(std::string_view text, std::optional<Color> color = std::nullopt);

  static void describe(Type<LoginInterface>& type);

 private:
  void onWake() override { instance = this; }
  void onFirstFrame() override;
  void hideExtras();
};

}  // namespace kelvard
