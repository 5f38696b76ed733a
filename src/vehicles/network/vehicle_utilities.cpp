#include "vehicles/network/vehicle_utilities.h"

#include <algorithm>

#include "match/director/room_multiplayer_menu.h"
#include "match/gates/mode_gates.h"
#include "platform/net/network_session.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {

void VehicleCollisionLayerControl::describe(Type<VehicleCollisionLayerControl>& /*type*/) {}

namespace {

constexpr float kNoseReach = 6;            // metres from a vehicle's middle past its nose
constexpr float kLookAheadSeconds = 0.5f;  // far more than a frame, so a barrier has turned before it is met
constexpr float kBoundsLeeway = 0.01f;     // metres round a barrier's bounds, for the rounding of the two tests

/// A direction along an axis makes its slowness infinite; a start on a side of the box then gives no number, which
/// the comparisons pass by, so that the ray is taken to meet the box along that axis.
bool meets(const Ray& ray, float reach, const Bounds& box) {
  float entry = 0, exit = reach;
  for (int axis = 0; axis < 3; ++axis) {
    const float slowness = 1 / ray.direction[axis];
    const float toMin = (box.min[axis] - kBoundsLeeway - ray.origin[axis]) * slowness;
    const float toMax = (box.max[axis] + kBoundsLeeway - ray.origin[axis]) * slowness;
    entry = std::max(entry, std::min(toMin, toMax));
    exit = std::min(exit, std::max(toMin, toMax));
  }
  return entry <= exit;
}

/// Whether the look can meet a barrier at all. Most looks meet none, and need not be cast into the town's meshes.
bool mayMeetABarrier(const Ray& ray, float reach) {
  const std::span<Roster<Component>> byType = componentsByType();
  const size_t type = componentType<SpawnProtection>().id;
  if (type >= byType.size()) return false;
  return byType[type].findIf([&](const Component& barrier) {
    const auto components = barrier.object().components();
    return std::any_of(components.begin(), components.end(), [&](const auto& component) {
      const auto* collider = componentCast<Collider>(*component);
      return collider && meets(ray, reach, collider->bounds());
    });
  });
}

}  // namespace

/// A barrier matters only to the vehicle that is about to meet it. A vehicle of the barrier's side passes it by no
/// longer touching it; the barrier itself stays solid, so that nobody of the other side slips through behind the
/// vehicle, and a vehicle of theirs meeting it at the same time cannot shut it in the owners' way.
void VehicleCollisionLayerControl::onFrame() {
  QueryFilter filter;
  filter.ignore = &object();
  const Ref<RigidBody> body = get<RigidBody>();
  const float speed = body ? std::max(0.0f, dot(body->velocity(), object().forward())) : 0;
  const float reach = kNoseReach + speed * kLookAheadSeconds;
  if (!mayMeetABarrier({object().position(), object().forward()}, reach)) return;
  const std::optional<Hit> hit = physics().raycast(object().position(), object().forward(), reach, filter);
  if (!hit || !hit->collider) return;
  const Ref<SpawnProtection> barrier = hit->collider->get<SpawnProtection>();
  if (!barrier) return;
  std::optional<std::string> team;
  if (Ref<VehicleBehaviour> vehicle = get<VehicleBehaviour>()) {
    team = vehicle->teamName;
  } else if (Ref<HelicopterBehaviour> helicopter = get<HelicopterBehaviour>()) {
    team = helicopter->teamName;
  }
  // A vehicle of no side is stopped by every barrier.
  if (!team || team->empty() || *team != barrier->Team || std::ranges::find(passes_, hit->collider) != passes_.end())
    return;
  passes_.emplace_back(hit->collider);
  for (const Ref<Collider>& part : object().allInChildren<Collider>()) physics().ignoreCollision(*part, *hit->collider);
}

void TeamTextureSwitcher::describe(Type<TeamTextureSwitcher>& type) {
  type.field("vehicle", &TeamTextureSwitcher::vehicle)
      .field("heli", &TeamTextureSwitcher::heli)
      .field("TeamA_Texture", &TeamTextureSwitcher::TeamA_Texture)
      .field("TeamB_Texture", &TeamTextureSwitcher::TeamB_Texture)
      .field("TeamA_Color", &TeamTextureSwitcher::TeamA_Color)
      .field("TeamB_Color", &TeamTextureSwitcher::TeamB_Color);
}

void TeamTextureSwitcher::onFrame() {
  // Once, on the first frame after it is switched on that knows the helicopter's side. Another player's copy learns
  // the side from the owner's stream, a frame or more after it is made; painting it sooner would show it in the
  // wrong side's colours there. Outside a room there are no sides, and the helicopter keeps its own paint.
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!heli || !director || !network().inRoom()) return setEnabled(false);
  if (!heli->teamName) return;
  const bool first = *heli->teamName == director->team_1.teamName;
  for (const Ref<MeshRenderer>& model : heli->object().allInChildren<MeshRenderer>()) {
    if (const Asset<Texture>& texture = first ? TeamA_Texture : TeamB_Texture) model->setTexture(texture);
    model->setColor(first ? TeamA_Color : TeamB_Color);
  }
  setEnabled(false);
}

void r_mapTestStunts::describe(Type<r_mapTestStunts>& type) {
  type.field("gearShiftingDelayReal", &r_mapTestStunts::gearShiftingDelayReal)
      .field("m_MaxGear", &r_mapTestStunts::m_MaxGear)
      .field("m_MAXRPM", &r_mapTestStunts::m_MAXRPM)
      .field("m_MAXSPEED", &r_mapTestStunts::m_MAXSPEED)
      .field("m_MaxEngineTorque", &r_mapTestStunts::m_MaxEngineTorque)
      .field("m_maxEngineSoundPitch", &r_mapTestStunts::m_maxEngineSoundPitch)
      .field("m_maxEngineSoundVolume", &r_mapTestStunts::m_maxEngineSoundVolume);
  type.method("SetupVehicle", &r_mapTestStunts::SetupVehicle);
}

void r_mapTestStunts::onWake() {
  if (Ref<r_mapTestStunts> before = instance.get(); before && before.get() != this) destroy(Ref<Component>(before));
  instance = this;
}

void r_mapTestStunts::SetupVehicle(Ref<CarController> vehicle) {
  myVehicle = vehicle;
  if (vehicle) vehicle->gearShiftingDelay = gearShiftingDelayReal;
}

void r_mapTestStunts::onFrame() {
  const Ref<CarController>& car = myVehicle.get();
  if (!car) return;
  car->totalGears = m_MaxGear;
  car->maxEngineRPM = m_MAXRPM;
  car->wheelTypeChoise = WheelType::AWD;
  car->maxspeed = m_MAXSPEED;
  car->maxEngineSoundPitch = m_maxEngineSoundPitch;
  car->maxEngineSoundVolume = m_maxEngineSoundVolume;
  car->engineTorque = m_MaxEngineTorque;
}

}  // namespace kelvard
