/*
 * Keeps a dashboard on whichever tank the player drives and moves the player between the yard's
 * two posts. The gauges gather tanks from the spawn event and search that list every frame for one
 * that may be controlled and isn't under external control. Holding the gunner's tank sets that
 * same external flag, so changing posts also changes what the gauges find, without either type
 * calling the other.
 */
#include "vehicles/models/tank_yard.h"

#include "platform/scene/type.h"
#include "vehicles/models/tank_camera.h"
#include "vehicles/models/tank_cannon.h"
#include "vehicles/models/tank_controller.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {

void showOnNeedle(const Ref<Slider>& needle, float share) {
  // A zero top speed or engine limit makes the share infinite or NaN, and the needle then rests at
  // 0. Otherwise 45 of 60 shows 0.75, and 75 of 60 stops at 1.
  if (needle) needle->setValue(clamp01(std::isfinite(share) ? share : 0));
}

void TankGauges::describe(Type<TankGauges>& type) {
  type.field("KMHNeedle", &TankGauges::KMHNeedle)
      .field("RPMNeedle", &TankGauges::RPMNeedle)
      .field("speedText", &TankGauges::speedText)
      .field("topSpeed", &TankGauges::topSpeed)
      .field("panel", &TankGauges::panel);
}

void TankGauges::onWake() {
  TankController::OnTankSpawned.listen(*this, [this](const Value& spawned) {
    const Ref<TankController> tank = spawned.valueOr(Ref<TankController>());
    // A tank switched on again raises the event again, so one already listed is not added twice.
    if (tank && std::ranges::find(tanks_, tank) == tanks_.end()) tanks_.push_back(tank);
  });
}

void TankGauges::onFrame() {
  // Empty references go first, because the search below dereferences every entry.
  std::erase_if(tanks_, [](const Ref<TankController>& tank) { return !tank; });
  const auto driven = std::ranges::find_if(
      tanks_, [](const Ref<TankController>& tank) { return tank->canControl && !tank->externalController; });
  if (panel && panel->isActive() != (driven != tanks_.end())) panel->setActive(driven != tanks_.end());
  if (driven == tanks_.end()) return;
  const TankController& tank = **driven;
  showOnNeedle(KMHNeedle, tank.speed / topSpeed);
  showOnNeedle(RPMNeedle, tank.engineRPM / tank.maxEngineRPM);
  if (speedText) speedText->setText(fmt::format("{:.0f} km/h", tank.speed));
}

void TankYardPosts::describe(Type<TankYardPosts>& type) {
  type.field("gunner", &TankYardPosts::gunner)
      .field("olderTank", &TankYardPosts::olderTank)
      .field("camera", &TankYardPosts::camera)
      .field("gunnerControls", &TankYardPosts::gunnerControls);
  type.state("inOlderTank", &TankYardPosts::inOlderTank);
  type.method("TakeGunnersTank", &TankYardPosts::TakeGunnersTank)
      .method("TakeOlderTank", &TankYardPosts::TakeOlderTank);
}

void TankYardPosts::onFirstFrame() { TakeGunnersTank(); }

void TankYardPosts::TakeGunnersTank() {
  inOlderTank = false;
  hold(false);
  if (olderTank) olderTank->IsBeingDriven = false;
  if (camera) camera->follow(gunner ? Ref<SceneObject>(gunner->object()) : Ref<SceneObject>());
}

void TankYardPosts::TakeOlderTank() {
  inOlderTank = true;
  hold(true);
  if (olderTank) olderTank->IsBeingDriven = true;
  if (camera) camera->follow(olderTank ? Ref<SceneObject>(olderTank->object()) : Ref<SceneObject>());
}

/// A held tank takes no keys, and its gun no aim: its brakes stay on until the player comes back to it.
void TankYardPosts::hold(bool held) {
  if (gunnerControls) gunnerControls->setActive(!held);
  if (!gunner) return;
  gunner->externalController = held;
  // Gas and steering are cleared on taking the tank as well as on leaving it, so no input from
  // before the switch lingers.
  gunner->gasInput = gunner->steerInput = 0;
  gunner->brakeInput = held ? 1 : 0;
  if (const Ref<TankCannon> cannon = gunner->object().inChildren<TankCannon>()) cannon->canControl = !held;
}

}  // namespace kelvard
