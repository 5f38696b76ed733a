#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/scene/static.h"
#include "platform/scene/type.h"
#include "platform/ui/text.h"

// The high-score service counts the matches that each player has won. The controller reads and submits; the lists
// show what it reads, a row for each player.

namespace kelvard {

/// Where the high-score service is: reads go to `m_WebsiteUrl` + `link_WebsiteUrl` + "/core.php", submissions to
/// `m_WebsiteUrl` + "core.php".
struct HighScoreService {
  static constexpr std::string_view kSection = "highScores";
  std::string m_WebsiteUrl = "http://127.0.0.1:27461/highscores/";  // ends with "/"
  std::string link_WebsiteUrl = "kelvard";                          // this game, on that service

  static void describe(Type<HighScoreService>& type) {
    type.field("m_WebsiteUrl", &HighScoreService::m_WebsiteUrl)
        .field("link_WebsiteUrl", &HighScoreService::link_WebsiteUrl);
  }
};

/// One row of a high-score list: place, name and score.
class r_StatsItem final : public Component {
 public:
  Ref<Text> m_IndexText, m_UsernameText, m_ScoreText;
  /// The rows of the newer lists; when `indexTxt` is set, these are written and the places count from the header.
  Ref<Text> indexTxt, usernameTxt, scoreTxt;

  void Set(int index, std::string username, int score);

  static void describe(Type<r_StatsItem>& type);
};

/// What both lists share: rows appended under `m_Content` below its first child, the header.
class HighScoreList : public Component {
 public:
  Ref<SceneObject> m_Content;
  bool displayFirst10OnStart = false;

  void Clean();
  void OnRecievedHighscore(std::string username, int score);

  static void describe(Type<HighScoreList>& type);

 protected:
  virtual const Template& rowTemplate() const = 0;
  void listen();

 private:
  void onDestroy() override;
};

/// Reads the scores and submits wins, keeping one live copy: a newer one replaces the older one's object.
class r_HighscoreController final : public Component {
 public:
  static inline Static<Ref<r_HighscoreController>> instance;
  /// Whoever hears each entry read: the lists that live. A destroyed list hears nothing.
  static inline Static<std::vector<Ref<HighScoreList>>> m_RecievedHighscore;

  std::string m_WebsiteUrl, link_WebsiteUrl;  // the settings' when left empty
  /// Shown when the scores cannot be read.
  Ref<SceneObject> notConnected;

  void GetHighScores(int _top_Value, bool _clean) { start(OnGetHighScores(_top_Value, _clean)); }
  void SubmitScore(std::string _username) { start(OnSetHighscore(std::move(_username))); }
  static std::vector<std::string> Split(std::string_view text);

  TimedSequence OnGetHighScores(int _top_value, bool _clean);
  TimedSequence OnSetHighscore(std::string _username);

  /// Raises the well-formed entries of a read reply; false when the reply is no success.
  static bool raiseEntries(std::string_view reply);

  static void describe(Type<r_HighscoreController>& type);

 private:
  void onWake() override;
  std::string readUrl() const;
  std::string submitUrl() const;
};

/// The list that asks: on its first frame it reads the best entry, on a cleaned list.
class r_LeaderboardUIController final : public HighScoreList {
 public:
  static inline Static<Ref<r_LeaderboardUIController>> instance;
  Template m_ItemTemplate;

  /// For a button: the best `amount` entries, on a cleaned list.
  void AskTop(int amount);

  static void describe(Type<r_LeaderboardUIController>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  const Template& rowTemplate() const override { return m_ItemTemplate; }
};

/// The list that only listens, to what others asked for.
class r_LeaderboardUIControllerPLAY final : public HighScoreList {
 public:
  static inline Static<Ref<r_LeaderboardUIControllerPLAY>> instance;
  Template m_ItemTemplatePLAY;
  Ref<Text> m_LocalWinsText;

  static void describe(Type<r_LeaderboardUIControllerPLAY>& type);

 private:
  void onWake() override;
  void onFirstFrame() override { listen(); }
  const Template& rowTemplate() const override { return m_ItemTemplatePLAY; }
};

/// Submits a won match to the high-score service: an account under its own name, a guest under its nick.
void submitWin();

}  // namespace kelvard
