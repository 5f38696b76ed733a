#include "ai/menus/objective_arrow.h"

#include <array>
#include <cmath>

#include "ai/offline/single_player_game_manager.h"
#include "ai/zones/zone_root.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

// Clockwise from straight ahead, an eighth of a turn each.
constexpr std::array<const char*, 8> kArrows{"arrow-up",   "arrow-top-right",   "arrow-right", "arrow-bottom-right",
                                             "arrow-down", "arrow-bottom-left", "arrow-left",  "arrow-top-left"};

}  // namespace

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
  const Vec3 eye = camera->object().position();
  Vec3 toward = goal->position() - eye;
  // A gate is a line across the map: the way to it is straight across it.
  if (goal->get<OnEnterNewZoneTrigger>()) toward = goal->forward() * dot(toward, goal->forward());
  const Vec3 ahead = camera->object().forward();
  const float turn = std::atan2(toward.x, toward.z) - std::atan2(ahead.x, ahead.z);
  const int eighth = static_cast<int>(std::lround(turn / (glm::pi<float>() / 4))) % 8;
  if (arrow) arrow->icon.name = kArrows.at((eighth + 8) % 8);
  if (distanceText)
    distanceText->setPlainText(fmt::format("{} m", static_cast<int>(length(Vec3(toward.x, 0, toward.z)))));
}

}  // namespace kelvard
