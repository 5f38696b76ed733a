/*
 * Keeps what differs between game modes in one constant table and answers questions about a mode
 * from its row. modeRule does the search and the other functions build on it, so a new mode needs
 * a row here and no new branch in them. Rows are filled by position, and the three flags stand
 * side by side, so two of them swapped would still compile.
 */
#include "match/director/mode_rules.h"

#include <array>

namespace kelvard {
namespace {

using enum SpawnPoints;
using enum Body;

// The pair lets both sides take any spawn point and differs only in the body. PropHunt uses the
// first for its seekers alone, while its props keep to the TeamTwo points.
constexpr SideRule kOneAnywhere{TeamOneCharacter, All};
constexpr SideRule kTwoAnywhere{TeamTwoCharacter, All};

// name, team names, sides, team mode, kill limit, ranks by kills, name tags, team one's shown name
constexpr std::array kModes{
    ModeRule{modes::TDM,
             team::Orva,
             team::Mercenary,
             {TeamOneCharacter, TeamOne},
             {TeamTwoCharacter, TeamTwo},
             true,
             true,
             false,
             NameTags::TeamMates},
    ModeRule{modes::DM, team::Orva, team::Mercenary, kOneAnywhere, kTwoAnywhere, false, true, true, NameTags::Off},
    ModeRule{modes::GunGame, team::Orva, team::Mercenary, kOneAnywhere, kTwoAnywhere, false, false, true,
             NameTags::Off},
    ModeRule{modes::FindObject, team::Orva, team::Mercenary, kOneAnywhere, kTwoAnywhere, false, false, true,
             NameTags::Off},
    ModeRule{modes::ClearArea,
             team::Orva,
             team::Mercenary,
             {TeamOneCharacter, Zone},
             {TeamTwoCharacter, Zone},
             false,
             false,
             true,
             NameTags::Always},
    ModeRule{modes::Zombies,
             team::Humans,
             team::Zombies,
             {TeamOneCharacter, TeamOne},
             {Zombie, TeamTwo},
             true,
             false,
             false,
             NameTags::TeamMates},
    ModeRule{modes::PropHunt,
             team::Humans,
             team::Props,
             kOneAnywhere,
             {Prop, TeamTwo},
             true,
             false,
             false,
             NameTags::Off,
             "Seekers"},
    // The survivors' strip names who has killed most, so it follows the kills as they come.
    ModeRule{modes::WaveZombies,
             team::Orva,
             team::Mercenary,
             {TeamOneCharacter, WaveZombies},
             {TeamTwoCharacter, TeamOne},
             false,
             false,
             true,
             NameTags::TeamMates},
    ModeRule{modes::YouVsZombie,
             team::Humans,
             team::Zombies,
             {TeamOneCharacter, TeamOne},
             {TeamTwoCharacter, TeamOne},
             false,
             true,
             true,
             NameTags::Always},
    ModeRule{modes::YouVsSoldier,
             team::Humans,
             team::Zombies,
             {TeamOneCharacter, TeamOne},
             {TeamTwoCharacter, TeamOne},
             false,
             true,
             true,
             NameTags::Always},
};

// The answer for a mode without a row. isSingleListMode knows it by its empty name, so a row of
// the table must not have an empty one.
constexpr ModeRule kUnlisted{"",    team::Orva, team::Mercenary, kOneAnywhere, kTwoAnywhere,
                             false, false,      false,           NameTags::Off};

}  // namespace

// The name has to match exactly, upper and lower case included, and the first matching row wins.
// The reference points to a constant that lives as long as the program, so a caller may keep it.
const ModeRule& modeRule(std::string_view gameMode) {
  for (const ModeRule& rule : kModes) {
    if (rule.name == gameMode) return rule;
  }
  return kUnlisted;
}

bool isSingleListMode(std::string_view gameMode) {
  const ModeRule& rule = modeRule(gameMode);
  // The fallback rule is no team mode either, so without the name test an unlisted mode would pass
  // as a single-list one. DM gives true; TDM and an unlisted mode give false.
  return !rule.name.empty() && !rule.isTeamMode;
}

std::string_view shownTeamName(std::string_view gameMode, std::string_view teamName) {
  const ModeRule& rule = modeRule(gameMode);
  // In PropHunt "Humans" becomes "Seekers" and "Props" stays; in Zombies "Humans" stays too, as
  // that row sets no shown name. An unchanged name is a view of the caller's own string, which
  // must outlive the result.
  return teamName == rule.teamOne && !rule.teamOneShownAs.empty() ? rule.teamOneShownAs : teamName;
}

}  // namespace kelvard
