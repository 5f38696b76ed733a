/*
 * Points an arrow at the player's current goal and writes the distance beside it. Each frame
 * target asks the offline game manager for the goal, and onFrame hides the panel when there is no
 * goal or no main camera.
 */
#include "ai/menus/objective_arrow.h"

#include "ai/offline/single_player_game_manager.h"
#include "ai/zones/zone_root.h"
#include "match/gates/hud_widgets.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"

namespace kelvard {

void ObjectiveArrow::describe(Type<ObjectiveArrow>& type) {
  type.field("arrow", &ObjectiveArrow::arrow)
      .field("distanceText", &ObjectiveArrow::distanceText)
      .field("panel", &ObjectiveArrow::panel);
}

Ref<SceneObject> ObjectiveArrow::target() const {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!driver || driver->gameOver) return {};
  if (driver->goToNextZone) {
    const Ref<SceneObject> zone = zoneAt(driver->currentZone);
    const auto entrance = zone ? zone->inChildren<OnEnterNewZoneTrigger>() : Ref<OnEnterNewZoneTrigger>();
    return entrance ? Ref<SceneObject>(entrance->object()) : Ref<SceneObject>();
  }
  // The first object that still exists is the goal, in list order and not by distance.
  for (const Ref<SceneObject>& item : driver->activeCollectibleObjects) {
    if (item) return item;
  }
  return {};
}

void ObjectiveArrow::onFrame() {
  const Ref<SceneObject> goal = target();
  const Ref<Camera> camera = Camera::main();
  const bool shown = goal && camera;
  if (panel && panel->activeSelf() != shown) panel->setActive(shown);
  if (!shown) return;
  Vec3 toward = goal->position() - camera->object().position();
  // A gate is a line across the map: the way to it is straight across it.
  if (goal->get<OnEnterNewZoneTrigger>()) toward = goal->forward() * dot(toward, goal->forward());
  if (arrow) arrow->pointAlong(toward);
  if (distanceText)
    distanceText->setPlainText(fmt::format("{} m", static_cast<int>(length(Vec3(toward.x, 0, toward.z)))));
}

}  // namespace kelvard
