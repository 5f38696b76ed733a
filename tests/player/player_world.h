#pragma once

#include "app/component_types.h"
#include "core/game_data/game_resources.h"
#include "fixtures/test_world.h"
#include "match/connect/connect_menu.h"
#include "platform/input/input.h"
#include "platform/scene/type.h"
#include "player/body/player_network_controller.h"

namespace kelvard {

/// What reached a target's hit boxes.
class DamageSum final : public Component {
 public:
  float total = 0;
  int hits = 0;
};

/// A hit box stand-in: adds its bonus to every damage that reaches it, and keeps the sum on its root.
class DamageTally final : public Component {
 public:
  int bonus = 0;

  static void describe(Type<DamageTally>& type) {
    type.field("bonus", &DamageTally::bonus).method("ApplyDamage", &DamageTally::ApplyDamage);
  }

 private:
  void ApplyDamage(float damage) {
    DamageSum& sum = *object().root().get<DamageSum>();
    sum.total += damage + static_cast<float>(bonus);
    ++sum.hits;
  }
};

/// The shipped types, since the player's template carries pieces of every part of the game, and the test's own.
inline Registry playerTypes() {
  Registry registry = gameRegistry();
  registry.add<DamageSum, DamageTally>();
  return registry;
}

/// A floor with walls and a ladder, and the local player standing on it, facing +Z.
inline constexpr const char* kPlayground = R"(
Ground: {position: [0, -0.5, 0], tag: Concrete, components: {BoxCollider: {size: [80, 1, 80]}}}
Wall: {position: [0, 3, 20], tag: Concrete, components: {BoxCollider: {size: [40, 6, 1]}}}
Ladder:
  position: [-10, 0, 19.35]
  components: {BoxCollider: {size: [1, 8, 0.3], center: [0, 4, 0], isTrigger: true}, Ladder: {ladderBottom: Bottom, ladderTop: Top}}
  children:
    Bottom: {position: [0, 0, 0]}
    Top: {position: [0, 6, 0]}
Roof: {position: [-10, 5.5, 23], tag: Concrete, components: {BoxCollider: {size: [6, 1, 6]}}}
GameData: {components: {GameResources: {}}}
Player: {use: player/Player, position: [0, 0.05, 0]}
)";

class PlayerWorld {
 public:
  /// `before` runs in the world before the scene is built.
  explicit PlayerWorld(const std::string& extra = {}, const std::function<void()>& before = {}) {
    if (before) before();
    world.build(std::string(kPlayground) + extra);
  }

  SceneObject& player() const { return world.object("Player"); }
  void hold(Key key);
  void letGo(Key key);
  void press(Key key) {
    hold(key);
    world.runFrames(1);
    letGo(key);
  }

  TestWorld world{{.registry = playerTypes()}};
};

}  // namespace kelvard
