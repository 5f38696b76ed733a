/*
 * Lets a fallen player watch the living humans or, when none can be shown, the enemies, through
 * two managers that share one base and normally take turns being enabled. Each keeps a list of
 * bodies, and enabling one shows the view of its first living entry. The isAwake flag marks a
 * manager that only keeps its list; once it is cleared, onEnable and onFrame begin to choose
 * views. An emptied list hands over to the other manager, and the enemy manager reports defeat
 * when it finds no humans listed.
 */
#include "ai/room_waves/spectators.h"

#include "core/game_data/game_resources.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/net/network_view.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr std::string_view kViewName = "SpectatorView";

// Empty once gameOver is set, which stops both the making of managers on demand and the arming in
// onDisable.
Ref<RoomMultiplayerMenu> runningDirector() {
  Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  return director && !director->gameOver ? director : Ref<RoomMultiplayerMenu>();
}

void unlockCursor() {
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(false);
}

void leaveMatchScreens() {
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->SetScreen(IngameInterface::Playing);
  unlockCursor();
}

// Returns an existing manager even after the match, but makes a new one only while the director is
// running. The new one is a component on the director's own object.
template <class Manager>
Ref<Manager> madeOnDemand(Static<Ref<Manager>>& handle) {
  if (Ref<Manager> existing = handle; existing) return existing;
  if (Ref<RoomMultiplayerMenu> director = runningDirector()) handle = director->object().add<Manager>();
  return handle;
}

}  // namespace

// A template over the concrete manager, so that each one registers the inherited members under its
// own type.
template <class Self>
void RoomSpectator::describeShared(Type<Self>& type) {
  type.field("HUD", &Self::HUD).field("touchControls", &Self::touchControls);
  type.state("curCam", &Self::curCam)
      .state("curPlayer", &Self::curPlayer)
      .state("players", &Self::players)
      .state("isAwake", &Self::isAwake)
      .state("switching", &Self::switching);
  type.method("Switch", &Self::Switch);
}

Ref<SceneObject> RoomSpectator::viewOf(const SceneObject& entry) {
  return const_cast<SceneObject&>(entry).find(kViewName);
}

void RoomSpectator::onEnable() {
  if (isAwake) return;
  leaveMatchScreens();
  // Drops gone entries from the front until one can be shown. With both lists empty the manager
  // stays enabled and onFrame tries again.
  while (true) {
    if (players.empty()) {
      if (otherHasEntries()) handOver();
      return;
    }
    if (players.front()) {
      show(0);
      showOverlay(true);
      return;
    }
    players.erase(players.begin());
  }
}

void RoomSpectator::onDisable() {
  // The first switch-off only arms a manager that the running match made.
  if (isAwake && runningDirector()) {
    isAwake = false;
    return;
  }
  // Reached when real watching ends, or when no match is running.
  hideView();
  showOverlay(false);
}

void RoomSpectator::onFrame() {
  if (isAwake) return;
  if (humansGone()) return reportDefeat();
  // A live view needs nothing. When curCam is empty, the code below picks a new entry, dropping at
  // most one gone entry per frame.
  if (switching || curCam) return;
  if (players.empty()) {
    if (otherHasEntries()) handOver();
    return;
  }
  if (!players.front()) {
    players.erase(players.begin());
    return;
  }
  show(0);
}

void RoomSpectator::onDestroy() {
  // The touch controls come back here even without a HUD, whereas showOverlay leaves them alone in
  // that case.
  hideView();
  if (touchControls) touchControls->setActive(true);
}

void RoomSpectator::showOverlay(bool shown) {
  if (HUD) HUD->setActive(shown);
  if (touchControls && HUD) touchControls->setActive(!shown);
}

void RoomSpectator::reportDefeat() {
  // Switched off first, so that the next frame does not report the same defeat again.
  setEnabled(false);
  leaveMatchScreens();
  Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!director) return;
  if (director->roomCamera) director->roomCamera->setActive(true);
  director->GameOver();
}

// Moves to the next living entry, wrapping at the end: with 3 entries and curPlayer 2, k is 3 and
// next becomes 0. Each gone entry found is erased and the index worked out afresh for the shorter
// list, so the loop ends at a living body or an empty list. A sole living entry is simply shown
// again.
void RoomSpectator::Switch() {
  switching = true;
  int next = 0;
  while (true) {
    const int k = curPlayer + 1;
    next = k < static_cast<int>(players.size()) ? k : 0;
    if (players.empty()) {
      switching = false;
      return;  // the next frame hands over to the other manager
    }
    if (players.at(next)) break;
    players.erase(players.begin() + next);
  }
  hideView();
  show(next);
  switching = false;
}

// The index must be in range and the entry alive, as it is dereferenced. A body without a view
// object leaves curCam empty, and onFrame then tries entry 0.
void RoomSpectator::show(int index) {
  curPlayer = index;
  curCam = viewOf(*players.at(index));
  if (curCam) curCam->setActive(true);
}

void RoomSpectator::hideView() {
  if (curCam) curCam->setActive(false);
  curCam = nullptr;
}

// Reads the stored handles rather than instance(), which could make a manager just to destroy it.
// Only the component is destroyed, not its object, because a manager made on demand sits on the
// director's.
void RoomSpectator::endBoth() {
  const auto end = [](Ref<RoomSpectator> manager) {
    if (!manager) return;
    manager->hideView();
    if (manager->HUD) destroy(manager->HUD);
    destroy(Ref<Component>(manager));
  };
  end(Ref<WaveHumanSpectatorManager>(WaveHumanSpectatorManager::_instance));
  end(Ref<WaveZombieSpectatorManager>(WaveZombieSpectatorManager::_instance));
}

// The human registry.

Ref<WaveHumanSpectatorManager> WaveHumanSpectatorManager::instance() { return madeOnDemand(_instance); }

void WaveHumanSpectatorManager::describe(Type<WaveHumanSpectatorManager>& type) {
  describeShared(type);
  type.method("PlayerSpawned", &WaveHumanSpectatorManager::PlayerSpawned)
      .method("PlayerDied", &WaveHumanSpectatorManager::PlayerDied)
      .method("SwitchToZombie", &WaveHumanSpectatorManager::SwitchToZombie);
}

void WaveHumanSpectatorManager::onWake() {
  _instance = this;
  // Only the wave mode spectates; elsewhere the list is kept for the enemies alone.
  if (network().inRoom() && network().roomProperties().getString(key::GameMode) != modes::WaveZombies) {
    setEnabled(false);
  }
}

// A duplicate would count as a second survivor in the wave display, so a body is entered once.
void WaveHumanSpectatorManager::PlayerSpawned(Ref<SceneObject> player) {
  if (player && std::ranges::find(players, player) == players.end()) players.push_back(player);
}

void WaveHumanSpectatorManager::PlayerDied(Ref<SceneObject> g) {
  if (g) std::erase(players, g);
}

// This manager goes off before the other comes on, so that its view and overlay are cleared before
// the new ones appear.
void WaveHumanSpectatorManager::SwitchToZombie() {
  setEnabled(false);
  if (Ref<WaveZombieSpectatorManager> enemies = WaveZombieSpectatorManager::instance()) enemies->setEnabled(true);
}

// Asks the stored handle, so the question never creates the other manager.
bool WaveHumanSpectatorManager::otherHasEntries() const {
  Ref<WaveZombieSpectatorManager> enemies = WaveZombieSpectatorManager::_instance;
  return enemies && !enemies->players.empty();
}

// The enemy list.

Ref<WaveZombieSpectatorManager> WaveZombieSpectatorManager::instance() { return madeOnDemand(_instance); }

void WaveZombieSpectatorManager::describe(Type<WaveZombieSpectatorManager>& type) {
  describeShared(type);
  type.method("ZombieSpawned", &WaveZombieSpectatorManager::ZombieSpawned)
      .method("ZombieDied", &WaveZombieSpectatorManager::ZombieDied)
      .method("SwitchToHuman", &WaveZombieSpectatorManager::SwitchToHuman);
}

void WaveZombieSpectatorManager::onWake() {
  _instance = this;
  if (network().inRoom() && network().roomProperties().getString(key::GameMode) == modes::WaveZombies) {
    // Cleared before the switch-off, so that onDisable does not take it for the arming one and the
    // first enabling starts watching at once.
    isAwake = false;
    setEnabled(false);
  }
}

// An id without a view is skipped, as can happen when a joiner receives the buffered call for an
// enemy already gone.
void WaveZombieSpectatorManager::ZombieSpawned(int viewId) {
  if (Ref<NetworkView> view = NetworkView::find(viewId)) players.emplace_back(view->object());
}

void WaveZombieSpectatorManager::ZombieDied(Ref<SceneObject> g) {
  if (g) std::erase(players, g);
}

void WaveZombieSpectatorManager::SwitchToHuman() {
  setEnabled(false);
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::instance()) humans->setEnabled(true);
}

bool WaveZombieSpectatorManager::otherHasEntries() const {
  Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::_instance;
  return humans && !humans->players.empty();
}

// A missing human manager counts as no humans, just like an empty list.
bool WaveZombieSpectatorManager::humansGone() const { return !otherHasEntries(); }

}  // namespace kelvard
