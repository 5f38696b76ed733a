#pragma once

#include "match/scoreboard/player_data.h"
#include "platform/scene/objects.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// The scoreboards, their rows, the result panel and the team picker's parts.

namespace kelvard {

/// One row of a scoreboard.
class ScorePlayerSlot final : public Component {
 public:
  Ref<Text> Playername, Kills, Deaths, Ping;
  Ref<Image> RankSprite;

  static void describe(Type<ScorePlayerSlot>& type);

 private:
  void afterFrame() override { object().setLocalScale(Vec3(1)); }
};

/// The two-team board.
class ScoreBoard final : public Component {
 public:
  Ref<Text> TeamAName, TeamBName;
  Ref<SceneObject> ScorePlayerSlot;  // the row, copied for each player
  Ref<SceneObject> TeamAContent, TeamBContent;

  static void describe(Type<ScoreBoard>& type);
  void AddPlayerSlot(PlayerData& pd);
};

/// The single-list board of the free-for-all modes.
class ScoreboardDM final : public Component {
 public:
  Ref<SceneObject> ScorePlayerSlot;
  Ref<SceneObject> ScrollContent;

  static void describe(Type<ScoreboardDM>& type);
  void AddPlayerSlot(PlayerData& pd);
};

/// Fills a row's texts from a record and parents it at the end of a container.
Ref<kelvard::ScorePlayerSlot> makeRow(const SceneObject& rowTemplate, const Ref<SceneObject>& container,
                                      const PlayerData& pd);

/// The result panel: a won and a lost picture.
class InGameWinScreen final : public Component {
 public:
  static inline Static<Ref<InGameWinScreen>> instance;

  Ref<SceneObject> wonScreen, lostScreen;
  Ref<Text> headline;  // names the winner

  static void describe(Type<InGameWinScreen>& type);

  void Show();
  void Hide();
  bool ActiveInHierarchy() const { return object().isActive(); }
  void Won();
  void Lost();
  void ConfigureTeamOneVictoryAndCurrentPlayerOnTeamOne() { Won(); }
  void ConfigureTeamOneVictoryAndCurrentPlayerOnTeamTwo() { Lost(); }
  void ConfigureTeamTwoVictoryAndCurrentPlayerOnTeamOne() { Lost(); }
  void ConfigureTeamTwoVictoryAndCurrentPlayerOnTeamTwo() { Won(); }
  void ConfigureDrawAndCurrentPlayerOnTeamOne() { Won(); }
  void ConfigureDrawAndCurrentPlayerOnTeamTwo() { Won(); }
  /// Won for the leading player only.
  void ConfigureFFAWinScreen();
  /// Names who won: a player's nick or a team's name; empty for a draw.
  void NameWinner(const std::string& winner);

 private:
  void onWake() override;
};

/// The character panels of the team picker: which of the four shows.
class TeamButton final : public Component {
 public:
  static inline Static<Ref<TeamButton>> instance;

  Ref<SceneObject> CharacterA, CharacterB, CharacterH, CharacterZ;
  int curScreen = 0;

  static void describe(Type<TeamButton>& type);
  void SetScreen(int i);
  /// Hides the panels, and goes back to the screen that the picker was opened from.
  void Close();
  void hidePanels();

 private:
  void onWake() override { instance = this; }
};

/// Marks a join button with the side that it joins: 0 team one, 1 team two.
class TeamPicker final : public Component {
 public:
  int TeamID = 0;

  static void describe(Type<TeamPicker>& type);
};

/// The leader's kills on its text.
class BestPlayerScore final : public Component {
 private:
  void onEnable() override;
};

}  // namespace kelvard
