/*
 * Runs a tracked tank: the controller turns input into torques and brakes for two rows of wheels,
 * and each wheel adapts its grip to the ground and hangs its model on the suspension. Input,
 * engine revs and drive belong to the physics step; tracks, gears, sounds, lights and the control
 * check belong to the frame. drivesHere() parts the copy that simulates from those that only show
 * the tank. What ties them together is wheelRotation, from which tracks and idle gears take their
 * motion on every copy.
 */
#include "vehicles/models/tank_controller.h"

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "platform/scene/type.h"
#include "vehicles/models/tank_cannon.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

/// The curve that `maxSpeed` gives: full pull at a standstill, none at the top speed, flat at both ends.
Curve pullBySpeed(float top) {
  // Nine keys sample 2u³ - 3u² + 1. With a top speed of 40, u is 0.5 at 20 and the pull is 0.25 -
  // 0.75 + 1 = 0.5; at 40 it is 0.
  Curve curve;
  for (int step = 0; step <= 8; ++step) {
    const float u = static_cast<float>(step) / 8;
    curve.keys.push_back({u * top, 2 * u * u * u - 3 * u * u + 1});
  }
  return curve;
}

constexpr float kSoundNear = 5, kSoundFar = 50;  // metres of the engine's and the brake's sources
constexpr float kTrackScroll = 1.0f / 1000;      // of a texture, for each degree that the middle wheel turns

/// A looping source made as the tank wakes, silent until the engine's sounds raise it.
Ref<AudioSource> loopingSource(SceneObject& tank, std::string_view name, const Asset<AudioClip>& clip) {
  const Ref<SceneObject> holder = createObject(std::string(name), &tank);
  holder->setLocalPosition({});
  Ref<AudioSource> source = holder->add<AudioSource>([&](AudioSource& made) {
    made.minDistance = kSoundNear;
    made.maxDistance = kSoundFar;
    made.volume = 0;
    made.loop = true;
    made.clip = clip;
  });
  // Started at once at volume 0, so that sounds() only has to move volume and pitch and never has
  // to start it.
  source->play();
  return source;
}

}  // namespace

void TankSettings::describe(Type<TankSettings>& type) {
  type.field("gasInput", &TankSettings::gasInput)
      .field("steerInput", &TankSettings::steerInput)
      .field("startEngineKB", &TankSettings::startEngineKB)
      .field("headlightsKB", &TankSettings::headlightsKB)
      .field("fireKB", &TankSettings::fireKB)
      .field("changeAmmunation", &TankSettings::changeAmmunation)
      .field("mainGunXInput", &TankSettings::mainGunXInput)
      .field("mainGunYInput", &TankSettings::mainGunYInput)
      .field("maxAngularVelocity", &TankSettings::maxAngularVelocity)
      .field("runEngineAtAwake", &TankSettings::runEngineAtAwake)
      .field("grounds", &TankSettings::grounds);
}

void TankWheel::describe(Type<TankWheel>& type) {
  type.field("wheelModel", &TankWheel::wheelModel).state("wheelRotation", &TankWheel::wheelRotation);
  type.state("groundIndex", &TankWheel::groundIndex);
}

void TankWheel::onWake() {
  rigid = inParents<RigidBody>();
  tankController = inParents<TankController>();
  wheelCollider = get<WheelCollider>();
  if (!wheelModel) {
    logError("the wheel {} of the tank {} has no model", object().name(),
             tankController ? tankController->object().name() : std::string("(none)"));
    // Without a model the wheel switches itself off here, before the friction is recorded.
    setEnabled(false);
    return;
  }
  // Kept as the wheel woke with them, because grip() overwrites the collider's own curves at each
  // step.
  forwardFrictionCurve = wheelCollider->forwardFriction;
  sidewaysFrictionCurve = wheelCollider->sidewaysFriction;
  orgForwardStiffness = forwardFrictionCurve.stiffness;
  orgSidewaysStiffness = sidewaysFrictionCurve.stiffness;
}

void TankWheel::ApplyMotorTorque(float torque) {
  // A wheel in the air gets no torque, or it would spin up freely, and above maxSpeed the engine
  // stops pushing. Brakes are not held back by either.
  const bool tooFast = tankController && tankController->speed > tankController->maxSpeed;
  wheelCollider->motorTorque = tooFast || !wheelCollider->isGrounded() ? 0 : torque;
}

void TankWheel::ApplyBrakeTorque(float torque) { wheelCollider->brakeTorque = torque; }

void TankWheel::onPhysicsStep() {
  if (!tankController || !tankController->drivesHere()) return;
  // Keeps the sign of the rpm, so a wheel rolling backward counts as negative in the side averages
  // that the controller takes.
  wheelRPMToSpeed = wheelCollider->rpm() * wheelCollider->radius / 2.9f * tankController->object().localScale().y;
  grip();
}

/// Each ground scales the grip that the wheel woke with; the ground table's first entry serves off every known one.
void TankWheel::grip() {
  const GroundMaterials& grounds = tankController->settings.grounds;
  // With no ground table the wheel keeps its present friction; past this line entry 0 exists,
  // which the fallback below needs.
  if (grounds.frictions.empty()) return;
  const auto& hit = wheelCollider->groundHit();
  groundIndex = hit && hit->collider ? grounds.indexUnder(hit->collider->object()) : 0;
  const GroundFriction& ground = grounds.at(groundIndex);
  // The recorded curve goes in first and its stiffness is then scaled from the recorded value. A
  // wheel of 1.5 on ground of 0.5 thus stays at 0.75, rather than being halved again at every
  // step.
  wheelCollider->forwardFriction = forwardFrictionCurve;
  wheelCollider->forwardFriction.stiffness = orgForwardStiffness * ground.forwardStiffness;
  wheelCollider->sidewaysFriction = sidewaysFrictionCurve;
  wheelCollider->sidewaysFriction.stiffness = orgSidewaysStiffness * ground.sidewaysStiffness;
}

void TankWheel::onFrame() {
  if (!tankController) return;
  // Only the driving copy adds up the turn, at 6 degrees a second for each rpm; elsewhere the
  // value is left for the stream to set. The suspension below is followed on all copies.
  if (tankController->drivesHere()) wheelRotation = repeat(wheelRotation + wheelCollider->rpm() * 6 * frameTime(), 360);
  followSuspension();
}

/// The model hangs where a ray down from the hub finds the ground, never further than the spring lets it.
void TankWheel::followSuspension() {
  const SceneObject& hub = wheelCollider->object();
  const float reach = wheelCollider->suspensionDistance + wheelCollider->radius;
  float drop = wheelCollider->suspensionDistance;
  // The tank itself is ignored, or the ray from the hub could end on its own hull and lift the
  // wheel. Triggers are not ground either.
  const QueryFilter ground{.triggers = false, .ignore = &tankController->object()};
  if (const auto hit = physics().raycast(hub.position(), -hub.up(), reach, ground)) {
    // With a radius of 0.4 and a spring of 0.3 the ray is 0.7 long. Ground at 0.6 lets the wheel
    // hang 0.2 below the hub, no ground lets it hang the full 0.3, and ground nearer than the
    // radius keeps it at the hub.
    drop = std::max(hit->distance - wheelCollider->radius, 0.0f);
  }
  wheelModel->setPose(hub.position() - hub.up() * drop, hub.rotation() * rotationAbout(kRight, wheelRotation) *
                                                            rotationAbout(kUp, wheelCollider->steerAngle));
}

void TankController::describe(Type<TankController>& type) {
  type.field("COM", &TankController::COM)
      .field("engineTorque", &TankController::engineTorque)
      .field("brakeTorque", &TankController::brakeTorque)
      .field("minEngineRPM", &TankController::minEngineRPM)
      .field("maxEngineRPM", &TankController::maxEngineRPM)
      .field("maxSpeed", &TankController::maxSpeed)
      .field("steerTorque", &TankController::steerTorque)
      .field("uselessGearTransform_L", &TankController::uselessGearTransform_L)
      .field("uselessGearTransform_R", &TankController::uselessGearTransform_R)
      .field("uselessGearRadius", &TankController::uselessGearRadius)
      .field("trackBoneTransform_L", &TankController::trackBoneTransform_L)
      .field("trackBoneTransform_R", &TankController::trackBoneTransform_R)
      .field("trackOffset", &TankController::trackOffset)
      .field("leftTrackMesh", &TankController::leftTrackMesh)
      .field("rightTrackMesh", &TankController::rightTrackMesh)
      .field("trackScrollSpeedMultiplier", &TankController::trackScrollSpeedMultiplier)
      .field("m_trackMovingDirection", &TankController::m_trackMovingDirection)
      .field("engineRunningAudioClip", &TankController::engineRunningAudioClip)
      .field("engineIdleAudioClip", &TankController::engineIdleAudioClip)
      .field("brakeAudioClip", &TankController::brakeAudioClip)
      .field("engineStartUpAudioClip", &TankController::engineStartUpAudioClip)
      .field("headLights", &TankController::headLights)
      .field("settings", &TankController::settings);
  type.state("speed", &TankController::speed)
      .state("canControl", &TankController::canControl)
      .state("engineRunning", &TankController::engineRunning)
      .state("gasInput", &TankController::gasInput)
      .state("steerInput", &TankController::steerInput)
      .state("direction", &TankController::direction)
      .state("headLightsOn", &TankController::headLightsOn);
  type.method("StartEngine", &TankController::StartEngine).method("KillEngine", &TankController::KillEngine);
}

void TankController::onWake() {
  rigid = get<RigidBody>();
  rigid->maxAngularVelocity = settings.maxAngularVelocity;
  vehicleBehaviour = get<VehicleBehaviour>();
  // Inactive wheels are included, so a part switched off at waking still has its place in the
  // rows.
  allWheelColliders = object().allInChildren<TankWheel>(Inactive::Include);
  // The side comes from the wheel's position in the tank's own space, not from its name: x above 0
  // is right, and 0 or less is left.
  for (const Ref<TankWheel>& wheel : allWheelColliders) {
    (object().pointToLocal(wheel->object().position()).x > 0 ? wheelColliders_R : wheelColliders_L).push_back(wheel);
  }
  // Front to back, so that the middle wheel, the third and the track's runs are the same wheels on every copy.
  const auto frontFirst = [&](const Ref<TankWheel>& a, const Ref<TankWheel>& b) {
    return object().pointToLocal(a->object().position()).z > object().pointToLocal(b->object().position()).z;
  };
  // Stable, so wheels level with each other keep the order in which they were found.
  std::ranges::stable_sort(wheelColliders_L, frontFirst);
  std::ranges::stable_sort(wheelColliders_R, frontFirst);
  // Where the seat mutes them while nobody drives.
  SceneObject& sounds = vehicleBehaviour && vehicleBehaviour->audioHolder ? *vehicleBehaviour->audioHolder : object();
  engineRunningAudio = loopingSource(sounds, "engineRunningAudio", engineRunningAudioClip);
  engineIdleAudio = loopingSource(sounds, "engineIdleAudio", engineIdleAudioClip);
  brakeAudio = loopingSource(sounds, "brakeAudio", brakeAudioClip);
  // The centre of mass is given in the tank's own space. Without a marker the body keeps the one
  // it has.
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  if (settings.runEngineAtAwake) StartEngine();
  firstFrame_ = frameCount();
  CheckControl();
}

void TankController::onFirstFrame() { OnTankSpawned.invoke(Ref<TankController>(*this)); }

void TankController::onEnable() {
  // A tank enabled in the very frame it woke in is left to onFirstFrame(), so it is not announced
  // twice; enabling it again later announces it anew.
  if (frameCount() > firstFrame_) OnTankSpawned.invoke(Ref<TankController>(*this));
}

// True outside a room, for a tank without a network view and for the owner's copy. It says nothing
// about whether anybody sits in the tank, which CheckControl() adds.
bool TankController::drivesHere() const {
  Ref<NetworkView> view = get<NetworkView>();
  return !network().inRoom() || !view || view->isMine();
}

void TankController::CheckControl() {
  // A tank without a seat is controllable at all times; one with a seat needs a driver, and that
  // driver must be on this copy.
  if (!vehicleBehaviour) {
    canControl = true;
  } else if (!vehicleBehaviour->IsBeingDriven) {
    canControl = false;
  } else {
    canControl = drivesHere();
  }
}

float TankController::throttle() const {
  // In reverse the stick is negative, so its positive mirror brakeInput is used: gas of -0.7 gives
  // a throttle of 0.7. An engine that is off gives 0, whatever the input.
  return fuelInput > 0.25f ? clamp01(direction == 1 ? gasInput : brakeInput) : 0;
}

void TankController::onFrame() {
  animateTracks();
  spinGears();
  sounds();
  // Comes before the headlight key, which must obey this frame's answer.
  CheckControl();
  if (canControl && TouchInput::wasPressed(settings.headlightsKB)) headLightsOn = !headLightsOn;
  if (headLights && headLights->isActive() != headLightsOn) headLights->setActive(headLightsOn);
}

/// The tracks' links run with the middle wheel of their side, on every copy, since the wheels' turn is streamed.
void TankController::animateTracks() {
  const auto scroll = [&](const Ref<MeshRenderer>& track, const std::vector<Ref<TankWheel>>& side) {
    if (!track || side.empty()) return;
    // The middle wheel stands for the whole side. At 90 degrees and a multiplier of 1 the texture
    // shifts by 0.09, and repeat keeps the shift between 0 and 1.
    const float offset = repeat(side[side.size() / 2]->wheelRotation * kTrackScroll * trackScrollSpeedMultiplier, 1);
    const Vec2 shift = m_trackMovingDirection == Direction::horizontal ? Vec2(offset, 0) : Vec2(0, offset);
    // The colour and the relief of a link share the one offset.
    for (int slot = 0; slot < track->materialCount(); ++slot) track->ownMaterial(slot).textureOffset = shift;
  };
  // Both meshes are needed; with either one absent, the bones below are not moved.
  if (!leftTrackMesh || !rightTrackMesh) return;
  scroll(leftTrackMesh, wheelColliders_L);
  scroll(rightTrackMesh, wheelColliders_R);
  const auto ride = [&](const std::vector<Ref<SceneObject>>& bones, const std::vector<Ref<TankWheel>>& side) {
    for (size_t i = 0; i < bones.size() && i < side.size(); ++i) {
      if (!bones[i] || !side[i]->wheelModel) continue;
      const WheelCollider& wheel = *side[i]->wheelCollider;
      // The bone sits beneath the model's centre, so the track follows the suspension. A radius of
      // 0.4 with an offset of 0.05 puts it 0.35 below; a larger offset raises it toward the wheel.
      bones[i]->setPosition(side[i]->wheelModel->position() - wheel.object().up() * (wheel.radius - trackOffset));
    }
  };
  ride(trackBoneTransform_L, wheelColliders_L);
  ride(trackBoneTransform_R, wheelColliders_R);
}

/// An idler has no weight on it: it turns as the track runs past, faster than a road wheel by their sizes.
void TankController::spinGears() {
  const auto spin = [&](const std::vector<Ref<SceneObject>>& gears, const std::vector<Ref<TankWheel>>& side) {
    if (side.empty()) return;
    const TankWheel& middle = *side[side.size() / 2];
    // The same length of track passes both, so the turn grows by the ratio of radii: a wheel of
    // 0.4 at 90 degrees turns a gear of 0.2 by 180. The floor of 0.05 prevents a division by zero.
    const float angle = middle.wheelRotation * middle.wheelCollider->radius / std::max(uselessGearRadius, 0.05f);
    for (const Ref<SceneObject>& gear : gears) {
      if (gear) gear->setLocalEulerAngles({repeat(angle, 360), 0, 0});
    }
  };
  spin(uselessGearTransform_L, wheelColliders_L);
  spin(uselessGearTransform_R, wheelColliders_R);
}

void TankController::onPhysicsStep() {
  engineRunning = !vehicleBehaviour || vehicleBehaviour->IsBeingDriven;
  readInput();
  drive();
  // The curve is rebuilt only when maxSpeed differs from the value it was made for, so a change
  // during play reaches the pull from the next step on.
  if (maxSpeed != orgMaxSpeed) {
    engineTorqueCurve = pullBySpeed(maxSpeed);
    orgMaxSpeed = maxSpeed;
  }
  const auto mean = [](const std::vector<Ref<TankWheel>>& side) {
    float sum = 0;
    for (const Ref<TankWheel>& wheel : side) sum += wheel->wheelRPMToSpeed;
    return side.empty() ? 0 : sum / static_cast<float>(side.size());
  };
  // Taken after drive(), which therefore works with the averages of the step before. An empty side
  // counts as 0.
  averageWheelColliderRPM_L = mean(wheelColliders_L);
  averageWheelColliderRPM_R = mean(wheelColliders_R);
}

void TankController::readInput() {
  const bool driven = !vehicleBehaviour || vehicleBehaviour->IsBeingDriven;
  // The order of these exits counts. A remote copy keeps its values, then a tank set by code keeps
  // its own even with an empty seat, and only then does an empty seat clear them.
  if (network().inRoom() && !drivesHere()) return;  // the stream brings them
  if (externalController) return;                   // code sets them
  if (!driven) {
    gasInput = brakeInput = steerInput = fuelInput = 0;
    return;
  }
  gasInput = TouchInput::axis(settings.gasInput);
  steerInput = TouchInput::axis(settings.steerInput);
  // The backward half of the stick as a positive number: gas of -0.6 gives 0.6, and forward gas
  // gives 0.
  brakeInput = std::clamp(-gasInput, 0.0f, 1.0f);
}

void TankController::drive() {
  speed = length(rigid->velocity()) * 3.6f;
  fuelInput = engineRunning ? 1 : 0;
  const float step = frameTime();
  // The share of top speed that the wheels show. The signed sides are added first, so a tank
  // spinning on the spot counts as nearly still.
  const float wheels = std::abs(averageWheelColliderRPM_L + averageWheelColliderRPM_R) * 0.5f / maxSpeed;
  // With limits of 600 and 4000, wheels at half speed and full throttle aim at 600 + 2300 = 2900.
  // Without throttle or steering the product is 0 and the clamp brings it up to idle.
  const float target = std::clamp(
      (minEngineRPM + lerp(minEngineRPM, maxEngineRPM, clamp01(wheels))) * clamp01(throttle() + std::abs(steerInput)),
      minEngineRPM, maxEngineRPM);
  // A 0.02 s step closes 4 percent of the gap, so the revs lag behind the input. The random 50
  // either way makes them waver, and an engine that is off sinks toward 0.
  engineRPM += (fuelInput * (target + flutter_.range(-50.0f, 50.0f)) - engineRPM) * clamp01(2 * step);
  // Speed, fuel and revs above are worked out on every copy, since the sounds use them; direction
  // and wheel torques are for the driving copy only.
  if (!drivesHere()) return;
  const float forward = dot(rigid->velocity(), object().forward());
  // Reversing needs a backward input, less than 1 m/s forward and the permission worked out below
  // in the step before.
  direction = gasInput < 0 && forward < 1 && canGoReverseNow ? -1 : 1;
  // Braking below 5 km/h must add up to half a second, 25 steps of 0.02 s, before reverse engages.
  // Braking while rolling forward above 1 m/s clears the time, so the next stop waits afresh.
  if (brakeInput > 0.1f && speed < 5) reverseDelay += step;
  if (brakeInput > 0 && forward > 1) reverseDelay = 0;
  canGoReverseNow = reverseDelay >= 0.5f;
  const float push = throttle() * static_cast<float>(direction);
  // The curve takes the pull down to 0 at maxSpeed, and a stopped engine gives none at all.
  const float pull = engineTorque * engineTorqueCurve.evaluate(speed) * fuelInput;
  // In reverse gasInput is negative, so the clamp makes the brake 0 and the held-back stick drives
  // the tank instead of braking it.
  const float brake = brakeTorque * clamp01(direction == 1 ? brakeInput : gasInput);
  for (const Ref<TankWheel>& wheel : wheelColliders_L) {
    // Full steering without gas gives 1 on the left and -1 on the right, which turns the tank on
    // the spot. Full gas with half steering gives 1 and 0.5.
    wheel->ApplyMotorTorque(pull * std::clamp(steerInput + push, -1.0f, 1.0f));
    wheel->ApplyBrakeTorque(brake);
  }
  for (const Ref<TankWheel>& wheel : wheelColliders_R) {
    wheel->ApplyMotorTorque(pull * std::clamp(push - steerInput, -1.0f, 1.0f));
    wheel->ApplyBrakeTorque(brake);
  }
  const auto middleGrounded = [](const std::vector<Ref<TankWheel>>& side) {
    return !side.empty() && side[side.size() / 2]->wheelCollider->isGrounded();
  };
  if ((middleGrounded(wheelColliders_L) || middleGrounded(wheelColliders_R)) &&
      std::abs(rigid->angularVelocity().y) < 1) {
    // Helps the hull round only while a middle wheel of either side touches ground and the yaw is
    // below 1 radian a second, so a tank in the air cannot be steered and a held turn does not
    // build up.
    rigid->addRelativeTorque(kUp * steerInput * steerTorque * fuelInput, ForceMode::Acceleration);
  }
}

void TankController::sounds() {
  // Moves volume and pitch a tenth of the way in a 0.01 s frame; the clamp keeps long frames from
  // overshooting.
  const float ease = clamp01(10 * frameTime());
  const float pitch =
      engineRunning ? lerp(minEngineSoundPitch, maxEngineSoundPitch, clamp01(engineRPM / maxEngineRPM)) : 0;
  const auto follow = [&](AudioSource& source, float volume) {
    source.volume += (volume - source.volume) * ease;
    source.pitch += (pitch - source.pitch) * ease;
  };
  if (engineRunningAudio && engineRunningAudio->clip) {
    // Steering counts half, so a full turn on the spot asks for 0.5 and full throttle for 1,
    // before the volume limits apply.
    follow(*engineRunningAudio,
           std::clamp(clamp01(throttle() + std::abs(steerInput * 0.5f)), minEngineSoundVolume, maxEngineSoundVolume));
  }
  // The idle runs under the engine's note at full volume whenever it turns.
  if (engineIdleAudio && engineIdleAudio->clip) {
    follow(*engineIdleAudio, std::max(std::min(throttle() + 1, 1.0f), minEngineSoundVolume));
  }
  if (!brakeAudio) return;
  // Only the driving copy works out the volume; the others play the value they hold.
  if (drivesHere()) {
    // The third wheel from the front on the left is the measure, and a shorter row counts as
    // still. At 25 rpm with half brake the volume is 0.25 of the maximum; rolling backward gives
    // silence.
    const float rpm = wheelColliders_L.size() > 2 ? wheelColliders_L[2]->wheelCollider->rpm() : 0;
    BrakeSoundVol = maxBrakeSoundVolume * clamp01(clamp01(brakeInput) * clamp01(rpm / 50));
  }
  brakeAudio->volume = BrakeSoundVol;
}

void TankController::StartEngine() {
  if (!engineRunning) start(StartEngineDelayed());
}

void TankController::SetEngine(bool state) {
  if (state) {
    StartEngine();
  } else {
    engineRunning = false;
  }
}

// The start-up sound plays at once, the engine counts as running after one second, and
// engineStarting stays true for two. A missing clip only makes the start silent, since the waits
// do not depend on it.
TimedSequence TankController::StartEngineDelayed() {
  engineRunning = false;
  engineStarting = true;
  playOnce(object(), "engineStartUpAudio", engineStartUpAudioClip, kSoundNear, kSoundFar);
  co_await seconds(1);
  engineRunning = true;
  co_await seconds(1);
  engineStarting = false;
}

}  // namespace kelvard
