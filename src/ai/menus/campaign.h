#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/ui/control.h"
#include "platform/ui/pointer.h"

namespace kelvard {

/// A node of the campaign menu: one offline match on a map, with its mode and enemy type, and the mission after it.
/// It is open, locked or completed, as the preferences keep it; a click on an open one starts its match.
class Mission final : public Component, public PointerListener {
 public:
  enum class State { Unlocked, Locked, Completed };
  enum class PrincipleModNames { SpFind, SpKill, SpTime, SpWave, SpClearArea, SpClearZoneTime, SpClearZoneObject };
  enum class EnemyTypes { Zombies, Humans, ImZombie };

  std::string m_id;
  std::string m_nextMissionID;  // empty on the last
  State m_state = State::Locked;
  bool isDefault = false;  // open after a reset
  Ref<SceneObject> m_unlockedIcon, m_lockedIcon, m_completedIcon;
  std::string m_sceneToLoad;
  PrincipleModNames PrinincipleMod = PrincipleModNames::SpFind;
  EnemyTypes EnemyType = EnemyTypes::Zombies;
  std::string m_principleModName, m_enemyType;
  Ref<SceneObject> rotateCircle;   // shown on an open node
  Ref<SceneObject> m_whiteCircle;  // shown while the pointer is over the node

  static void describe(Type<Mission>& type);
  void Start();
  void ResetAllMissions();

 private:
  void onWake() override;
  void onPointerClick(const PointerEvent&) override { Start(); }
  void onPointerEnter(const PointerEvent&) override;
  void onPointerExit(const PointerEvent&) override;
  void showState();
};

/// A level-select screen of numbered buttons, opened in order by the stored count of levels passed. Nothing in the
/// game writes that count yet, so on its own only the first level is open.
class LevelManagerLock final : public Component {
 public:
  static constexpr int kLevels = 80;

  std::vector<Ref<Control>> levels;  // L1 to L80, in order
  int levelPassed = 0;

  static void describe(Type<LevelManagerLock>& type);

 private:
  void onFirstFrame() override;
};

/// The mode string of a mission's mode.
std::string modeName(Mission::PrincipleModNames mode);

}  // namespace kelvard
