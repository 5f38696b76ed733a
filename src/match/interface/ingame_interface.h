#pragma once

#include <string>
#include <vector>

#include "match/interface/notices.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/model.h"
#include "platform/scene/objects.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

class InGameWinScreen;
class PlayerData;
class ScoreBoard;
class ScoreboardDM;
using TeamBoard = ScoreBoard;

/// The in-match screen switch: the match menu, the two scoreboards, settings, the two score strips and the result
/// panel, with the pause flag and the cursor lock in step. Tab toggles the scoreboard, Escape the match menu. It also
/// shows the in-match money and holds the texts that the director, the feed and the player body write into.
class IngameInterface final : public Component {
 public:
  /// What `SetScreen` takes.
  enum Screen {
    Playing = -1,
    MatchMenu = 0,
    Scoreboard = 1,
    SettingsPanel = 2,
    Nothing = 3,
    Result = 4,
    CharacterPanel = 8,
    TeamPick = 10,
  };

  static inline Static<Ref<IngameInterface>> instance;

  Ref<SceneObject> spawnProtectedText;
  Ref<SceneObject> bestTeamTDMContainer;
  Ref<Text> dmScoreboardTitle;
  Ref<Text> expForKillText;     // the money gain
  Ref<Text> upgradePointsText;  // "$ " and the money
  Ref<SceneObject> moneyPanel;  // what is shown in the modes that keep money: the text and what frames it
  bool headshot = false;        // the next gain came from a head shot
  int _upgradePoints = 1000;
  std::string gameMode;

  Ref<InGameWinScreen> WinScreen;
  Ref<SceneObject> Menu, Scores, ScoresDM, Settings;
  Ref<SceneObject> TimeAndScoresTDM, TimeAndScoresDM;  // the score strips of the display
  Ref<SceneObject> TeamAJoin, TeamBJoin;               // the team board's join buttons
  Ref<TeamBoard> ScoreBoard;
  Ref<ScoreboardDM> DMBoard;
  Ref<Text> TeamAScore, TeamBScore;
  Ref<Text> BestPlayerScore, BestPlayerKills;
  Ref<Text> ClockText;  // the match clock of the strips
  Ref<Text> QualityLevel;
  Ref<Slider> Sensitivity;
  int curScreen = -1;
  Asset<AudioClip> WinSound, LoseSound, firstZombieSound;
  Ref<Image> VehicleCrosshair;
  Ref<SceneObject> ReloadingSprite;
  Ref<SceneObject> waveModeUiParent;
  Ref<Text> teamBoardTitle;        // "Choose your side" until the player has one
  Ref<SceneObject> MenuCharacter;  // the match menu's Character button, which makes way for a board's own
  /// Display parts that fade out while a board, the match menu or the result covers the match.
  std::vector<Ref<CanvasGroup>> hiddenUnderScreens;
  /// Those that stay beside a board, such as the chat, but go under the result.
  std::vector<Ref<CanvasGroup>> hiddenUnderResult;

  static void describe(Type<IngameInterface>& type);

  void SetScreen(int i);
  int upgradePoints() const { return _upgradePoints; }
  /// Shows a gain as a popup; any value goes to the display.
  void setUpgradePoints(int value);
  void SaveUpgradePoints() const;
  void HideExpForKillPopup();
  void ShowCrosshair(const Asset<Texture>& crosshairSprite);
  void HideCrosshair();

  // Scoreboard rows.
  void PlayerJoinedTeam(PlayerData& pd);
  void UpdatePlayerCount();
  void PlayerKilled(const PlayerData& pd);
  void PlayerDied(const PlayerData& pd);
  void PlayerLeft(const PlayerData& pd);
  void UpdateScores();
  /// Fades the display parts out while a board, the match menu or the result covers the match, and back in after.
  void fadeCoveredDisplay();
  /// A board, the match menu, a character panel, the options or the result lies over the match.
  bool coversMatch() const;

 private:
  /// A board brings its own Character buttons; the match menu's goes while one is up.
  void leaveOneCharacterButton();
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;

  bool inTeamMode() const;
  bool inSingleListMode() const;
  /// The four columns of the screen table: both boards, then both strips; none leaves one unchanged.
  void showBoards(std::optional<bool> scores, std::optional<bool> scoresDM, std::optional<bool> stripTDM,
                  std::optional<bool> stripDM);
  void showScoreboard();
  /// Escape, or a phone's back key: the match menu while playing, and back to the match from it or the scoreboard.
  void togglePause();
  void showTeamResult();
  void showCharacterPanel();
  void showResultPanel(bool shown);
  /// Once the player has a side the team board reads as a scoreboard, with a join button only for the other side.
  void labelBoardsForSide();
  TimedSequence hideGainAfter(float seconds);
};

}  // namespace kelvard
