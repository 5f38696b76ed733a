#pragma once

#include <string>

#include "platform/scene/static.h"

namespace kelvard {

/// The campaign's state for the whole run: the mission being played and the one after it. Both are empty outside a
/// campaign.
struct MissionHandler {
  static inline Static<std::string> m_curMissionID;
  static inline Static<std::string> m_nextMissionID;

  static bool inCampaign() { return !m_curMissionID.get().empty(); }
  static void leaveCampaign() {
    m_curMissionID = std::string();
    m_nextMissionID = std::string();
  }
};

}  // namespace kelvard
