#include "playtest/player_commands.h"

#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/hits/bullet.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kEyeHeight = 1.65f;   // metres above the feet
constexpr float kAimedWithin = 1.5f;  // degrees off the target at which the trigger is pulled
constexpr float kMostTurn = 30;       // degrees of look in one frame
constexpr int kAimFrames = 90;
constexpr float kSightRange = 80;       // metres at which a fighter shoots
constexpr float kCornerReached = 0.8f;  // metres
constexpr double kReplanEvery = 1;      // seconds
constexpr double kSwitchEvery = 1;      // seconds

/// As a window reports it, for the next frame.
void send(InputEvent event) { input().post(std::move(event)); }

SceneObject& playerBody() {
  const auto& input = FPSinput::instance.get();
  if (!input) throw PlayFailure("there is no local player");
  return input->object();
}

/// The middle of what can be hit of it, or of what is drawn of it.
Vec3 middleOf(const SceneObject& object) {
  Bounds box;
  for (const auto& collider : object.allInChildren<Collider>()) {
    if (!collider->isTrigger()) box.include(collider->bounds());
  }
  if (box.empty()) {
    for (const auto& mesh : object.allInChildren<MeshRenderer>()) box.include(mesh->bounds());
  }
  return box.empty() ? object.position() : box.center();
}

/// Empty when there is none.
Ref<SceneObject> nearestIfAny(const Thing& thing, const SceneObject& body) {
  Ref<SceneObject> best;
  float bestDistance = kInfinity;
  for (const auto& object : thing.objects()) {
    if (object->isInside(body)) continue;
    const float away = distance(middleOf(*object), body.position());
    if (away < bestDistance) best = object, bestDistance = away;
  }
  return best;
}

Ref<SceneObject> nearest(const Thing& thing, const SceneObject& body) {
  Ref<SceneObject> best = nearestIfAny(thing, body);
  if (!best) throw PlayFailure(thing.spelling() + " is not there");
  return best;
}

Vec3 eyeOf(SceneObject& body) {
  const auto camera = body.find("**/MainCamera");
  return camera ? camera->position() : body.position() + kUp * kEyeHeight;
}

/// Degrees to turn right and up to look from the eye at the point.
Vec2 turnToward(SceneObject& body, Vec3 point) {
  const auto camera = body.find("**/MainCamera");
  const Vec3 look = camera ? camera->forward() : body.forward();
  const Vec3 wanted = normalized(point - eyeOf(body));
  const float yaw = signedAngle(horizontal(look), horizontal(wanted), kUp);
  const float pitch =
      toDegrees(std::asin(std::clamp(wanted.y, -1.0f, 1.0f))) - toDegrees(std::asin(std::clamp(look.y, -1.0f, 1.0f)));
  return {yaw, pitch};
}

/// The mouse movement that turns the view so far, at most a good flick.
MouseMoveEvent lookBy(Vec2 degrees) {
  const Vec2 turn = glm::clamp(degrees, Vec2(-kMostTurn), Vec2(kMostTurn));
  return {{}, turn / lookSensitivity() / kLookPerPixel};
}

/// Nothing stands between the eye and the point but the target itself.
bool inSight(SceneObject& body, const SceneObject& target, Vec3 point) {
  constexpr float kNear = 0.5f;  // metres short of the point at which something else may stand
  const Vec3 eye = eyeOf(body);
  const float reach = distance(eye, point);
  const auto hit = Bullet::firstInTheWay(eye, point - eye, reach + 1, &body);
  return !hit || hit->object().isInside(target) || hit->distance >= reach - kNear;
}

/// In sight with room to spare on either side: a gun's spread and a figure's width pass a corner that one line only
/// grazes.
bool inClearSight(SceneObject& body, const SceneObject& target, Vec3 point) {
  constexpr float kMargin = 0.3f;  // metres to either side of the point
  const Vec3 across = normalized(cross(kUp, horizontal(point - eyeOf(body)))) * kMargin;
  for (const Vec3& offset : {Vec3(0), across, -across}) {
    if (!inSight(body, target, point + offset)) return false;
  }
  return true;
}

/// Plays the fight from the body itself, so that it goes on while the script reads on. When the target falls, the
/// fighter takes on the nearest other one, and waits for one while there is none.
class Fighter final : public Component {
 public:
  std::optional<Thing> kind;
  Ref<SceneObject> target;
  double until = 0;

  /// Lets go of the keys that it holds, and ends.
  void stop() {
    idle();
    destroy(Ref<Component>(this));
  }

 private:
  void idle() {
    hold(Key::W, false);
    hold(Key::Mouse0, false);
  }

  void onFrame() override {
    if (clocks().game > until) return stop();
    if (!target) target = nearestIfAny(*kind, object());
    if (!target) return idle();
    const auto& manager = object().inChildren<WeaponManager>();
    const Vec3 point = middleOf(*target);
    const bool seen = distance(point, object().position()) < kSightRange && inSight(object(), *target, point);
    hold(Key::W, !seen && walkToward(point));
    const Vec2 turn = seen ? turnToward(object(), point) : turn_;
    send(lookBy(turn));
    const bool aimed = seen && std::abs(turn.x) < kAimedWithin && std::abs(turn.y) < kAimedWithin;
    hold(Key::Mouse0, aimed);
    if (manager && manager->SelectedWeapon) tendWeapon(*manager->SelectedWeapon);
  }

  /// A knife or a grenade in hand is put away for a gun; an empty gun is reloaded, and one with nothing left to load is
  /// put away for the next.
  void tendWeapon(const WeaponScript& weapon) {
    if (weapon.isReload) return;
    const bool gun = weapon.GunType == WeaponScript::gunType::MACHINE_GUN;
    const bool handHeld =
        weapon.GunType == WeaponScript::gunType::KNIFE || weapon.weaponName == WeaponScript::kHandGrenade;
    if (gun && weapon.machineGun.bulletsLeft == 0 && weapon.machineGun.clips > 0) {
      tap(Key::R);
    } else if ((handHeld || (gun && weapon.machineGun.bulletsLeft == 0)) &&
               clocks().game >= switchedAt_ + kSwitchEvery) {
      tap(Key::M);
      switchedAt_ = clocks().game;
    }
  }

  /// Steers along the mesh's path; false once there is nowhere to walk.
  bool walkToward(Vec3 point) {
    if (clocks().game >= replanAt_) {
      path_ = navigation().findPath(object().position(), point).corners;
      replanAt_ = clocks().game + kReplanEvery;
    }
    while (!path_.empty() && distance(horizontal(path_.front()), horizontal(object().position())) < kCornerReached) {
      path_.erase(path_.begin());
    }
    turn_ = path_.empty() ? Vec2() : Vec2(turnToward(object(), path_.front() + kUp * kEyeHeight).x, 0);
    return !path_.empty();
  }

  void hold(Key key, bool down) {
    bool& held = key == Key::W ? walking_ : firing_;
    if (held != down) send(KeyEvent{key, down});
    held = down;
  }

  void tap(Key key) {
    send(KeyEvent{key, true});
    send(KeyEvent{key, false});
  }

  std::vector<Vec3> path_;
  double replanAt_ = 0;
  double switchedAt_ = -kSwitchEvery;
  Vec2 turn_;
  bool walking_ = false, firing_ = false;
};

/// Free ground to stand on at this spot, if there is any.
std::optional<Vec3> standingSpot(Vec3 spot, const SceneObject& body, const SceneObject& target) {
  const QueryFilter solid{.triggers = false, .ignore = &body};
  const auto ground = physics().raycast(spot + kUp * 3.0f, -kUp, 8, solid);
  if (!ground || ground->normal.y < 0.7f) return std::nullopt;
  // The roof or deck of a vehicle is no ground to stand beside it on.
  const Ref<RigidBody> carrier = ground->object().inParents<RigidBody>();
  if (carrier && &target == &carrier->object()) return std::nullopt;
  const Vec3 feet = ground->point + Vec3(0, 0.05f, 0);
  if (!physics().overlapCapsule(feet + kUp * 0.5f, feet + kUp * 1.4f, 0.4f, solid).empty()) return std::nullopt;
  return feet;
}

/// Aiming and stepping elsewhere take the view from a fight that was going on.
void endFight(SceneObject& body) {
  if (const Ref<Fighter> fighter = body.get<Fighter>()) fighter->stop();
}

}  // namespace

void aim(Playthrough& play, const Thing& thing) {
  play.inside([] { endFight(playerBody()); });
  Vec2 turn;
  for (int frame = 0; frame < kAimFrames; ++frame) {
    MouseMoveEvent move;
    std::tie(turn, move) = play.inside([&] {
      SceneObject& body = playerBody();
      const Vec2 degrees = turnToward(body, middleOf(*nearest(thing, body)));
      return std::pair(degrees, lookBy(degrees));
    });
    if (std::abs(turn.x) < 0.5f && std::abs(turn.y) < 0.5f) return;
    play.post(move);
  }
  throw PlayFailure(
      fmt::format("the view stays {:.1f} degrees right and {:.1f} up of {}", turn.x, turn.y, thing.spelling()));
}

void approach(Playthrough& play, const Thing& thing, float metres) {
  play.inside([&] {
    SceneObject& body = playerBody();
    endFight(body);
    const Ref<SceneObject> target = nearest(thing, body);
    const Vec3 middle = middleOf(*target);
    const float start = toDegrees(std::atan2(body.position().x - middle.x, body.position().z - middle.z));
    for (int step = 0; step < 36; ++step) {
      const float angle = toRadians(start + static_cast<float>((step + 1) / 2 * (step % 2 ? 10 : -10)));
      const Vec3 around = middle + Vec3(std::sin(angle), 0, std::cos(angle)) * metres;
      const auto feet = standingSpot(around, body, *target);
      if (!feet) continue;
      body.setPosition(*feet);
      body.setRotation(lookRotation(horizontal(middle - *feet)));
      if (!inClearSight(body, *target, middle)) continue;
      if (const auto pitch = body.find("**/Pitch")) {
        if (const auto look = pitch->get<FPSMouseLook>())
          look->rotationY = turnToward(body, middle).y + look->rotationY;
      }
      return;
    }
    throw PlayFailure(fmt::format("there is no free ground {} m from {} in sight of it", metres, thing.spelling()));
  });
}

void fight(Playthrough& play, const Thing& thing, double seconds) {
  play.inside([&] {
    SceneObject& body = playerBody();
    // None may be about just now, between waves say; the fighter waits for one.
    const Ref<SceneObject> target = nearestIfAny(thing, body);
    // A new fight takes the place of the one before.
    endFight(body);
    body.add<Fighter>([&](Fighter& fighter) {
      fighter.kind = thing;
      fighter.target = target;
      fighter.until = clocks().game + seconds;
    });
  });
}

}  // namespace kelvard
