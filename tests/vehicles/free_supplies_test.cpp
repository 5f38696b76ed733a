#include "ai/offline/single_player_damage.h"
#include "vehicle_world.h"

namespace kelvard {
namespace {

/// Free health handed to whatever passes through a trigger ahead of the jeep, as the workshop's supplies do.
constexpr const char* kSuppliesAhead = R"(
Supplies:
  position: [0, 0, 14]
  components:
    BoxCollider: {size: [8, 3, 2], center: [0, 1.5, 0], isTrigger: true}
    SingleplayerBuyHpObject: {}
    Checkpoint: {CheckpointActivated: {call: SingleplayerBuyHpObject.BuyHp}}
)";

TEST(FreeSupplies, AVehicleDrivenThroughKeepsItsOwnHealth) {
  VehicleWorld jeep("vehicles/Jeep", fmt::format("{}\n{}", VehicleWorld::kFlat, kSuppliesAhead));
  const Ref<SinglePlayerDamage> health = jeep.car().get<SinglePlayerDamage>();
  ASSERT_TRUE(health);
  const int before = health->hp;
  jeep.getIn();
  jeep.hold(Key::W);
  const float through = jeep.runUntil(10, [&] { return jeep.car().position().z > 20; });
  ASSERT_LT(through, 10) << "the jeep never got through the supplies";
  EXPECT_EQ(health->hp, before) << "the supplies are the player's, not the jeep's";
}

}  // namespace
}  // namespace kelvard
