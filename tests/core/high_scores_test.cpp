/*
 * Feeds raw reply strings to the static r_HighscoreController::raiseEntries and reads what appears
 * under Board/Rows. The fixture supplies the row template as an in-memory file; build() places the
 * controller and the list, then runs a frame, and must come before entries are raised. New rows
 * follow the Header child, so the first entry is child 1.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/menus/high_scores.h"
#include "fixtures/test_world.h"
#include "platform/scene/objects.h"

namespace kelvard {
namespace {

class HighScores : public testing::Test {
 protected:
  TestWorld world{{.registry = gameRegistry(), .files = {{"templates/tools/Row.yaml", R"(
components: {r_StatsItem: {m_IndexText: Place, m_UsernameText: Name, m_ScoreText: Wins}}
children: {Place: {components: {Text: {}}}, Name: {components: {Text: {}}}, Wins: {components: {Text: {}}}}
)"}}}};

  void build() {
    world.build(R"(
Service: {components: {r_HighscoreController: {}}}
Board:
  components: {r_LeaderboardUIControllerPLAY: {m_Content: Board/Rows, m_ItemTemplatePLAY: tools/Row}}
  children: {Rows: {children: {Header: {}}}}
)");
    world.runFrames(1);
  }
  SceneObject& rows() const { return world.object("Board/Rows"); }
};

TEST_F(HighScores, OnlyWellFormedEntriesOfASuccessfulReplyBecomeRows) {
  build();
  // Entries are parted by ';' and their fields by '-'. "1-ann-4" makes a row; the empty piece,
  // "2-bob" with two fields and "3-cy-many" with a score that is no number make none.
  EXPECT_TRUE(r_HighscoreController::raiseEntries("success;1-ann-4;;2-bob;3-cy-many;"));
  ASSERT_EQ(rows().childCount(), 2) << "the header and one row";
  EXPECT_EQ(rows().child(1).find("Name")->get<Text>()->text(), "ann");
  EXPECT_EQ(rows().child(1).find("Place")->get<Text>()->text(), "#1");
  EXPECT_FALSE(r_HighscoreController::raiseEntries("1-dan-9;"));
  EXPECT_EQ(rows().childCount(), 2) << "a reply without success raises nothing";
}

TEST_F(HighScores, ANameFromTheServiceIsNeverReadAsTags) {
  build();
  // The name holds markup, so visibleText() is compared: it would give just "eve" if the tags were
  // taken as formatting.
  r_HighscoreController::raiseEntries("success;1-<color=red>eve</color>-2;");
  const Text& name = *rows().child(1).find("Name")->get<Text>();
  EXPECT_EQ(name.visibleText(), "<color=red>eve</color>");
}

TEST_F(HighScores, ADestroyedListNoLongerReceivesEntriesAndCleaningKeepsTheHeader) {
  build();
  r_HighscoreController::raiseEntries("success;1-ann-4;2-bob-3;");
  world.get<r_LeaderboardUIControllerPLAY>("Board").Clean();
  EXPECT_EQ(rows().childCount(), 1);
  world.get<r_LeaderboardUIControllerPLAY>("Board").Clean();
  EXPECT_EQ(rows().childCount(), 1) << "a list of only its header stays as it is";
  // Destroying the board at once, without a frame in between, must also end its subscription;
  // otherwise the next raise would call into a dead list. The empty m_RecievedHighscore confirms
  // that no listener is left.
  destroyNow(Ref<SceneObject>(world.object("Board")));
  EXPECT_NO_THROW(r_HighscoreController::raiseEntries("success;1-ann-4;"));
  EXPECT_TRUE(r_HighscoreController::m_RecievedHighscore.get().empty());
}

}  // namespace
}  // namespace kelvard
