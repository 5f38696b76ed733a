/*
 * Writes saved games as XML and saved waves as JSON, reads them back and compares the fields.
 * timeModeGame() supplies one filled-in game, which is first checked as text, for the names the
 * format uses, and then sent through a real file in a temporary folder. Input that cannot be read
 * must come back as an empty optional, which the remaining checks rely on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ai/saves/save_file.h"
#include "platform/storage/files.h"
#include "platform/storage/temporary_folder.h"

namespace kelvard {
namespace {

XmlSaveData timeModeGame() {
  XmlSaveData game;
  game.levelName = "SpEmpire";
  game.spGameMode = "SpTime";
  game.enemyType = "Humans";
  game.saveTime = "2026-12-29T09:20:31+01:00";
  game.spanTime = 61;
  game.maxAi = 4;
  game.kills = 3;
  game.loadout = {0, 1, 5};
  // 1.5 and -54.25 have exact binary forms, so the values read back can be compared for equality.
  game.pos = {1.5f, 0, -54.25f};
  game.playerPos = {1.5f, 0, -54.25f};
  game.playerHealth = 72;
  game.upgradePoints = 1250;
  game.matchTimeInSeconds = 180;
  game.gunOneBullets = 7;
  game.gunOneClips = 48;
  // Present but empty, unlike currentMissionID, which stays unset. The first must be written as an
  // empty attribute and the second not at all, and reading must keep the two apart.
  game.missions = "";
  return game;
}

TEST(SavedGames, AWrittenFileReadsBackAsItWasWithTheNamesOfTheFormat) {
  SaveContainer saves{{timeModeGame()}};
  // JSON within JSON within XML: the ampersand and the nested quotes must survive the escaping of
  // both formats.
  saves.XmlSaveDatas[0].waves =
      R"({"xsw":[{"msg":"Wave 1 & more","Ai":["{\"prefab\":\"ai/Enemies/Walker\",\"numberToSpawn\":5}"]}]})";
  const std::string document = saves.document();
  EXPECT_TRUE(document.starts_with("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << document.substr(0, 60);
  // XML names cannot hold a space, so the format writes it as _x0020_: "Span time" becomes
  // Span_x0020_time.
  for (const char* written :
       {"<SaveCollections", "<Saves>", "Level_x0020_name=\"SpEmpire\"", "Loadout=\"0 1 5\"",
        "Player_x0020_pos=\"1.5 0 -54.25\"", "Match_x0020_time_x0020_in_x0020_seconds=\"180\"",
        "Span_x0020_time=\"61\"", "Missions=\"\"", "<goToNextArea>false</goToNextArea>", "Wave 1 &amp; more"}) {
    EXPECT_NE(document.find(written), std::string::npos) << written;
  }
  EXPECT_EQ(document.find("Current_x0020_Mission_x0020_ID"), std::string::npos) << "no mission, no attribute";
  // The byte order mark takes three bytes, which puts the first declaration at index 3. A search
  // from 5 can therefore find just a second one.
  EXPECT_EQ(document.find("<?xml", 5), std::string::npos) << "one declaration, at the start";

  const TemporaryFolder folder;
  ASSERT_TRUE(saves.Save(folder.path() / "Saves.data"));
  const std::optional<SaveContainer> read = SaveContainer::Load(folder.path() / "Saves.data");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->XmlSaveDatas.size(), 1u);
  const XmlSaveData& game = read->XmlSaveDatas[0];
  EXPECT_EQ(game.levelName, "SpEmpire");
  EXPECT_EQ(game.saveTime, "2026-12-29T09:20:31+01:00");
  EXPECT_EQ(game.loadout, (std::vector<int>{0, 1, 5}));
  EXPECT_EQ(game.pos, (std::vector<float>{1.5f, 0, -54.25f}));
  EXPECT_EQ(game.playerPos, Vec3(1.5f, 0, -54.25f));
  EXPECT_EQ(game.matchTimeInSeconds, 180);
  EXPECT_EQ(game.gunOneClips, 48);
  EXPECT_EQ(game.waves, saves.XmlSaveDatas[0].waves);
  EXPECT_EQ(game.missions, std::optional<std::string>(""));
  EXPECT_FALSE(game.currentMissionID);
}

TEST(SavedGames, AFileThatCannotBeReadIsSetAsideAndGivesNoGames) {
  const TemporaryFolder folder;
  // Well-formed XML with a foreign root element, so it is the content that is refused and not the
  // syntax.
  const std::filesystem::path file = folder.write("Saves.data", "<Other><Saves/></Other>");
  EXPECT_FALSE(SaveContainer::Load(file));
  EXPECT_FALSE(std::filesystem::exists(file)) << "the unreadable file is moved out of the way of the next save";
  // One entry left in the folder, though the old name is gone, means the file was renamed and not
  // deleted.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "and kept beside it";
  EXPECT_FALSE(SaveContainer::Load(folder.path() / "missing.data")) << "no file, no games";
}

TEST(SavedGames, SavedWavesReadBackAndUnreadableOnesGiveNone) {
  // The second wave has no enemies and must still come back as a wave, hence the size of 2 below.
  const XmlSaveWavesContainer waves{{{"Final wave", {waveAiJson({"ai/Enemies/Boss", 1})}}, {"After", {}}}};
  const auto read = XmlSaveWavesContainer::fromJson(waves.toJson());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->xsw.size(), 2u);
  EXPECT_EQ(read->xsw[0].msg, "Final wave");
  EXPECT_EQ(read->xsw[0].Ai, (std::vector<std::string>{R"({"prefab":"ai/Enemies/Boss","numberToSpawn":1})"}));
  EXPECT_EQ(waves.toJson().substr(0, 20), R"({"xsw":[{"msg":"Fina)") << "members in the order of the fields";
  EXPECT_FALSE(XmlSaveWavesContainer::fromJson(""));
  // Valid JSON, but with a number where the list of waves belongs.
  EXPECT_FALSE(XmlSaveWavesContainer::fromJson("{\"xsw\": 3}"));
}

}  // namespace
}  // namespace kelvard
