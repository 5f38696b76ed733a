#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>

#include "abuse/long_form.h"
#include "ai/saves/saving.h"
#include "app/component_types.h"
#include "fixtures/saved_games.h"
#include "platform/scene/objects.h"
#include "platform/storage/files.h"
#include "platform/storage/temporary_folder.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"

// The stored preferences and saved games, damaged as a full disc, a crash while writing or a curious player would
// damage them: the game still starts, and its menus, the lobby and the saved-game list still open.

namespace kelvard {
namespace {

/// Damage of every kind: bytes flipped, cut out, repeated or lost at the end, and in files that still parse, values
/// of the wrong type or out of any range.
class Damage {
 public:
  explicit Damage(uint64_t seed) : random_(seed) {}

  std::string bytes(std::string text) {
    const int kind = below(5);
    if (text.empty()) return "\xff";
    const size_t at = below(static_cast<int>(text.size()));
    switch (kind) {
      case 0:
        for (int i = 0; i < 8; ++i) text[below(static_cast<int>(text.size()))] ^= static_cast<char>(1 << below(8));
        return text;
      case 1: return text.erase(at, below(64) + 1);
      case 2: return text.insert(at, text.substr(at, below(200)));
      case 3: return text.substr(0, at);
      default: return text.insert(at, std::string(below(40) + 1, static_cast<char>(below(256))));
    }
  }

  std::string preferences(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || json.empty() || below(4) == 0) return bytes(text);
    const nlohmann::json junk[] = {-1,
                                   2147483647,
                                   -2147483647,
                                   1e30,
                                   -1e30,
                                   3.5,
                                   "",
                                   "12",
                                   "<b>bold",
                                   "../../x",
                                   std::string(3000, 'p'),
                                   true,
                                   nullptr,
                                   nlohmann::json::array({1, 2}),
                                   nlohmann::json::object({{"a", 1}})};
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    for (int i = 0; i < 6; ++i) json[keys[below(static_cast<int>(keys.size()))]] = junk[below(std::size(junk))];
    if (below(3) == 0) json.erase(keys[below(static_cast<int>(keys.size()))]);
    return json.dump();
  }

  std::string saves(std::string text) {
    if (below(3) == 0) return bytes(text);
    static const std::regex attribute(R"(="[^"]*")");
    const char* junk[] = {"\"\"",     "\"-1\"",      "\"2147483648\"",     "\"nan\"",   "\"inf\"",
                          "\"1e39\"", "\"Nowhere\"", "\"99 98 97 96 95\"", "\"x y z\"", "\"-99999\""};
    std::string spoilt;
    std::sregex_iterator at(text.begin(), text.end(), attribute), end;
    size_t copied = 0;
    for (; at != end; ++at) {
      spoilt.append(text, copied, at->position() - copied);
      spoilt += below(3) == 0 ? std::string("=") + junk[below(std::size(junk))] : at->str();
      copied = at->position() + at->length();
    }
    spoilt.append(text, copied);
    if (below(3) == 0) spoilt = std::regex_replace(spoilt, std::regex("<playerPos>[^]*?</playerPos>"), "");
    return spoilt;
  }

 private:
  int below(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(random_); }
  std::mt19937_64 random_;
};

bool play(Playthrough& playthrough, const TemporaryFolder& folder, const std::string& text,
          std::ostringstream& report) {
  return playScript(folder.write("steps.play", text), playthrough, report, false);
}

TEST(MutatedFiles, NeverStopTheGameFromStarting) {
  Playthrough playthrough(shippedContent(), {});
  const TemporaryFolder folder;
  std::ostringstream report;
  // A player who has been round the menus and into the lobby, with a saved game.
  ASSERT_TRUE(play(playthrough, folder, R"(client ann
until 5 scene LOGIN
set pref ZombiesUnlockedGameModes "SpFind Object;SpKill a number of zombies;SpTime;SpWave;"
set pref ZombiesSpWaveUnlockedMaps "SpEmpire;SpHarbor;"
set pref loadoutslot_5 5
set pref Experience 2400
tap "Singleplayer"
until 5 scene "Singleplayer menu"
tap "Back"
until 5 scene LOGIN
tap "Play as guest"
tap "Europe"
until 5 scene Main
)",
                   report))
      << report.str();
  report.str("");
  const std::filesystem::path data = playthrough.client().dataFolder();
  playthrough.quit();
  const std::string preferences = readFile(data / "preferences.json").value_or("{}");
  ASSERT_GT(preferences.size(), 50u) << "the first run stored its preferences";

  const int rounds = kelvard::rounds(6);
  for (int seed = 1; seed <= rounds; ++seed) {
    Damage damage(seed);
    ASSERT_TRUE(replaceFile(data / "preferences.json", damage.preferences(preferences)));
    ASSERT_TRUE(replaceFile(data / "Saves.data", damage.saves(handWritten("0 1 2 3", 9, 30))));
    EXPECT_TRUE(play(playthrough, folder, R"(client ann
relaunch
until 5 scene LOGIN
tap "Singleplayer"
until 5 scene "Singleplayer menu"
quit
relaunch
until 5 scene LOGIN
tap "Campaign"
until 5 scene CampaignMenu
quit
relaunch
until 5 scene LOGIN
tap "Play as guest"
tap "Europe"
until 5 scene Main
quit
relaunch
until 5 scene LOGIN
)",
                     report))
        << "seed " << seed << ":\n"
        << report.str();
    // A saved game that is still listed is played on, or refused with a word.
    if (playthrough.inside([] { return static_cast<bool>(findFirst<SaveSlot>()); })) {
      EXPECT_TRUE(play(playthrough, folder, "client ann\ntap name=Play\nwait 3\n", report)) << "seed " << seed << ":\n"
                                                                                            << report.str();
    }
    playthrough.quit();
    report.str("");
  }
}

}  // namespace
}  // namespace kelvard
