/*
 * Paints cars, gives opponents their colours and names, slows a finished car and hands out the
 * racing line. The paint functions for a whole car reach the colour by the same path, from the
 * p_Deadbody marker to the mesh under it and then to its paint material. Switching on a
 * CarRandomColor draws from the shared colour and name managers, so those have to be awake before
 * it. Without them the car gets a random colour and keeps its own name.
 */
#include "vehicles/racing/race_cars.h"

#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/clock.h"
#include "platform/scene/objects.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/ai_driver.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_start.h"
#include "vehicles/racing/racing_keys.h"

namespace kelvard {
namespace {

constexpr std::string_view kPaintMaterial = "paint";

// Looks for the mesh under the marker rather than under the car, so that a wheel or a window is
// not taken for the body. Null without a marker or a mesh.
Ref<MeshRenderer> bodyOf(const SceneObject& car) {
  const Ref<p_Deadbody> body = car.inChildren<p_Deadbody>(Inactive::Include);
  return body ? body->object().inChildren<MeshRenderer>(Inactive::Include) : Ref<MeshRenderer>();
}

// Matches "paint" anywhere in the name, in lower case only, and the first match wins. The fallback
// to 0 is a valid slot only if the mesh has a material, so callers check materialCount first.
int paintSlot(const MeshRenderer& renderer) {
  for (int slot = 0; slot < renderer.materialCount(); ++slot)
    if (renderer.material(slot).name.find(kPaintMaterial) != std::string::npos) return slot;
  return 0;
}

}  // namespace

Color paintOf(const SceneObject& car) {
  const Ref<MeshRenderer> body = bodyOf(car);
  if (!body || body->materialCount() == 0) return kWhite;
  return body->material(paintSlot(*body)).color;
}

void paintCar(const SceneObject& car, Color colour) {
  if (const Ref<MeshRenderer> body = bodyOf(car)) paintBody(*body, colour);
}

void paintBody(MeshRenderer& body, Color colour) {
  // The body's own material is asked for only when the colour really changes.
  if (body.materialCount() > 0 && body.material(paintSlot(body)).color != colour)
    body.ownMaterial(paintSlot(body)).color = colour;
}

Color carPaint(const std::string& car) {
  if (!RandomColorManager::instance || !*RandomColorManager::instance) return kWhite;
  const std::vector<Color>& palette = (*RandomColorManager::instance)->colors;
  // The stored number is an index into the palette: with 5 colours, 0 to 4 are valid and a stored
  // 7 gives white.
  const int equipped = preferences().getInt(racing_keys::paintEquipped(car));
  return equipped >= 0 && equipped < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(equipped)] : kWhite;
}

bool drivenByComputer(const SceneObject& car) {
  const Ref<AiCarController> driver = car.get<AiCarController>();
  // The tag alone is enough, so an opponent still counts as one while its driver component is
  // switched off.
  return (driver && driver->isEnabled()) || car.tag() == kOpponentTag;
}

void stopFinishedCar(SceneObject& car) {
  if (Ref<CarController> controller = car.get<CarController>()) {
    controller->canControl = false;
    controller->KillEngine();
  }
  // Locks the camera before leaving it in the cinematic mode, since ChangeCamera would otherwise
  // switch back to the chase view.
  if (CarCamera::instance && *CarCamera::instance) {
    (*CarCamera::instance)->canChangeCamera = false;
    (*CarCamera::instance)->cameraMode = CarCamera::CameraMode::CINEMATIC;
  }
  // Keeps 15 percent of the speed, so 40 m/s becomes 6 m/s and the car rolls on a little.
  if (Ref<RigidBody> body = car.get<RigidBody>()) body->setVelocity(body->velocity() * 0.15f);
}

void AiWaypointsContainer::describe(Type<AiWaypointsContainer>& type) {
  type.field("waypoints", &AiWaypointsContainer::waypoints)
      .field("roadHalfWidth", &AiWaypointsContainer::roadHalfWidth);
}

const RacingLine& AiWaypointsContainer::line() {
  // Built once, so later changes to waypoints or roadHalfWidth have no effect on it. Unset points
  // are left out. The reference returned lives as long as this component.
  if (!line_) {
    std::vector<Vec3> route;
    for (const Ref<SceneObject>& point : waypoints)
      if (point) route.push_back(point->position());
    line_.emplace(route, roadHalfWidth);
  }
  return *line_;
}

void RandomColorManager::describe(Type<RandomColorManager>& type) { type.state("colors", &RandomColorManager::colors); }

void RandomColorManager::onWake() {
  // The first manager stays, with the palette it has been given; a second one that arrives with
  // another scene removes itself before it can take over instance.
  if (instance && *instance && &**instance != this) return destroy(Ref<SceneObject>(object()));
  instance = this;
  keepAcrossLoads(object());
}

Color RandomColorManager::getRandomColor() {
  const auto channel = [] { return dice().range(0.1f, 1.f); };
  if (!instance || !*instance) {
    logInfo("no instance");
    return {channel(), channel(), channel(), 1};
  }
  const std::vector<Color>& palette = (*instance)->colors;
  if (palette.empty()) return {channel(), channel(), channel(), 1};
  // Used directly as an index, so the integer draw has to leave out its upper bound.
  return palette[static_cast<size_t>(dice().range(0, static_cast<int>(palette.size())))];
}

void RandomCarNames::describe(Type<RandomCarNames>& type) { type.field("names", &RandomCarNames::names); }

void RandomCarNames::GetRandomName(SceneObject& car) {
  if (!instance || !*instance) return;
  std::vector<std::string>& names = (*instance)->names;
  if (names.empty()) return;
  const auto drawn = static_cast<size_t>(dice().range(0, static_cast<int>(names.size())));
  car.setName(names[drawn]);
  // Taken out of the shared list so that no other car draws it: from A, B and C a draw of 1 names
  // the car B and leaves A and C.
  names.erase(names.begin() + static_cast<std::ptrdiff_t>(drawn));
}

void CarRandomColor::describe(Type<CarRandomColor>& type) { type.state("colSet", &CarRandomColor::colSet); }

void CarRandomColor::onEnable() {
  // Being switched off and on again must not repaint the car or use up another name.
  if (colSet) return;
  colSet = true;
  NewColor(RandomColorManager::getRandomColor());
  RandomCarNames::GetRandomName(object());
}

void CarRandomColor::NewColor(Color colour) {
  // The lap record carries the same colour as the body, so both are set together.
  if (Ref<CarLaps> laps = get<CarLaps>()) laps->carColor = colour;
  paintCar(object(), colour);
}

}  // namespace kelvard
