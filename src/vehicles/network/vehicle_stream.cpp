#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/models/tank_controller.h"
#include "vehicles/network/vehicle_behaviour.h"

// What a car or tank streams: a block for every vehicle, then one for a car. Writer and reader each decide from their
// own components which blocks follow, so every copy is built from the same template.

namespace kelvard {
namespace {

constexpr float kRestingSpeed = 0.01f;  // metres, and radians, a second

}  // namespace

void VehicleBehaviour::OnSerializeState(StateStream& stream) {
  if (!network().inRoom()) return;
  // Unridden and at rest, it tells the same as when it came to rest, and the stream, which leaves out a state that
  // does not change, falls quiet: the tremble of its springs is not worth a message to everybody many times a second.
  const bool resting = stream.isWriting() && !IsBeingDriven && length(rigid->velocity()) < kRestingSpeed &&
                       length(rigid->angularVelocity()) < kRestingSpeed;
  if (resting && !restingState_.empty()) {
    for (const Value& value : restingState_) stream.write(value);
    return;
  }
  const size_t written = stream.values().size();
  Vec3 position = object().position();
  Vec3 velocity = rigid->velocity();
  Quat rotation = object().rotation();
  Quat turretRotation = turret ? turret->rotation() : Quat();
  if (stream.isWriting()) {
    remotePos = position;
    remoteRot = rotation;
    stream.write(IsBeingDriven, position, velocity, rotation, turretRotation);
    for (const Quat& wheel : WheelQuaternions) stream.write(wheel);
    // A single shot lasts one frame, shorter than a send: it is told at the next send all the same.
    stream.write(IsShooting || shotUnsent_, CurrentWeapon, teamName);
    shotUnsent_ = false;
    if (controller) writeCarBlock(stream);
    if (tankController) writeTankBlock(stream);
    restingState_.clear();
    if (resting) restingState_.assign(stream.values().begin() + static_cast<ptrdiff_t>(written), stream.values().end());
    return;
  }
  Vec3 place = remotePos;
  if (!stream.read(IsBeingDriven, place, velocity)) return;
  if (isWithinWorld(place)) remotePos = place;
  if (isWithinWorld(velocity)) rigid->setVelocity(velocity);
  if (!stream.read(remoteRot, turretRot)) return;
  for (Quat& wheel : WheelQuaternions) {
    if (!stream.read(wheel)) return;
  }
  int weapon = CurrentWeapon;
  if (!stream.read(IsShooting, weapon, teamName)) return;
  // A peer's index is only taken when it names one of this vehicle's weapons.
  if (weapon >= 0 && weapon < static_cast<int>(Weapons.size())) CurrentWeapon = weapon;
  if (controller) readCarBlock(stream);
  if (tankController) readTankBlock(stream);
}

void VehicleBehaviour::writeTankBlock(StateStream& stream) {
  TankController& tank = *tankController;
  stream.write(tank.gasInput, tank.brakeInput, tank.steerInput, tank.fuelInput, tank.direction, tank.BrakeSoundVol);
  for (const auto* side : {&tank.wheelColliders_L, &tank.wheelColliders_R}) {
    for (const Ref<TankWheel>& wheel : *side) {
      stream.write(wheel->wheelRPMToSpeed, wheel->wheelCollider->motorTorque, wheel->wheelRotation);
    }
  }
}

void VehicleBehaviour::readTankBlock(StateStream& stream) {
  TankController& tank = *tankController;
  int direction = tank.direction;
  float brakeVolume = 0;
  if (!stream.read(tank.gasInput, tank.brakeInput, tank.steerInput, tank.fuelInput, direction, brakeVolume)) return;
  tank.direction = std::clamp(direction, -1, 1);
  if (std::isfinite(brakeVolume)) tank.BrakeSoundVol = std::clamp(brakeVolume, 0.0f, 1.0f);
  const auto side = [&](const std::vector<Ref<TankWheel>>& wheels, std::vector<float>& rotations) {
    for (size_t i = 0; i < wheels.size(); ++i) {
      // A wheel's three values go together: one that fails drops the rest of that wheel only.
      const Value& speed = stream.next();
      const Value& torque = stream.next();
      const Value& rotation = stream.next();
      const auto a = speed.as<float>(), b = torque.as<float>(), c = rotation.as<float>();
      if (!a || !b || !c || i >= rotations.size()) continue;
      wheels[i]->wheelRPMToSpeed = *a;
      if (std::isfinite(*b)) wheels[i]->wheelCollider->motorTorque = *b;
      if (std::isfinite(*c)) rotations[i] = *c;
    }
  };
  side(tank.wheelColliders_L, tankWheelRot_L);
  side(tank.wheelColliders_R, tankWheelRot_R);
}

void VehicleBehaviour::writeCarBlock(StateStream& stream) {
  CarController& car = *controller;
  const float brakeVolume = car.brakeSound ? car.brakeSound->volume : 0;
  stream.write(car.speed, car.steerAngle, car.rawEngineRPM, car.engineRPM, car.canGoReverseNow, brakeVolume,
               car.direction, car.engineRunning, car.gasInput, car.boostInput, car.brakeInput, car.handbrakeInput,
               car.changingGear);
  const Ref<CarWheel> wheels[] = {car.FrontLeftWheelCollider, car.FrontRightWheelCollider, car.RearLeftWheelCollider,
                                  car.RearRightWheelCollider};
  for (const Ref<CarWheel>& wheel : wheels) stream.write(wheel ? wheel->sourceVolume : 0.0f);
  for (const Ref<CarWheel>& wheel : wheels) stream.write(wheel ? wheel->totalSlipGreaterThanPhysicsFrictions : false);
}

void VehicleBehaviour::readCarBlock(StateStream& stream) {
  CarController& car = *controller;
  int direction = car.direction;
  if (!stream.read(car.speed, car.steerAngle, car.rawEngineRPM, car.engineRPM, car.canGoReverseNow,
                   car.brakeSoundVolume, direction, car.engineRunning, car.gasInput, car.boostInput, car.brakeInput,
                   car.handbrakeInput, car.changingGear)) {
    return;
  }
  car.direction = std::clamp(direction, -1, 1);
  const Ref<CarWheel> wheels[] = {car.FrontLeftWheelCollider, car.FrontRightWheelCollider, car.RearLeftWheelCollider,
                                  car.RearRightWheelCollider};
  for (const Ref<CarWheel>& wheel : wheels) {
    float volume = 0;
    if (!stream.read(volume)) return;
    if (wheel) wheel->sourceVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0;
  }
  for (const Ref<CarWheel>& wheel : wheels) {
    bool slipping = false;
    if (!stream.read(slipping)) return;
    if (wheel) wheel->totalSlipGreaterThanPhysicsFrictions = slipping;
  }
}

}  // namespace kelvard
