#pragma once

#include <string>
#include <vector>

#include "platform/scene/static.h"

namespace kelvard {

/// A campaign mission as the run remembers it: its id, the one after it, its mode, enemy type and map.
struct MissionLight {
  std::string m_id, m_nextMissionId, m_principleMod, m_enemyType, m_sceneName;
};

/// The campaign's state for the whole run: the mission being played, the one after it, and every mission of the
/// campaign menu. The ids are empty outside a campaign.
struct MissionHandler {
  static inline Static<std::string> m_curMissionID;
  static inline Static<std::string> m_nextMissionID;
  static inline Static<std::vector<MissionLight>> m_missions;

  static bool inCampaign() { return !m_curMissionID.get().empty(); }
  static void leaveCampaign() {
    m_curMissionID = std::string();
    m_nextMissionID = std::string();
  }
  /// Null when no mission has that id.
  static const MissionLight* find(const std::string& id);
  /// The missions as a saved game keeps them; empty when the run has shown no campaign.
  static std::string missionsJson();
  /// From a saved game: an unreadable or empty text leaves the run's missions as they are.
  static void restoreMissions(const std::string& json);
};

}  // namespace kelvard
