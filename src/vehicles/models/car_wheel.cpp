/*
 * Runs one wheel of a car through its physics step: it finds the ground under the collider, sets
 * the tyre's grip from it, measures slip, and then feeds marks, skid sound and smoke before motor
 * torque, steering and brakes. groundIndex and totalSlip tie these steps together, so they are
 * refreshed ahead of the code that reads them. onWake finds the car, body and collider that
 * everything later relies on. Inputs and limits are read from the car, while the TCS and ABS flags
 * are written back to it. A copy that does not measure takes its sound volume and smoke flag from
 * state set elsewhere.
 */
#include "vehicles/models/car_wheel.h"

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/scene/type.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/skidmarks.h"

namespace kelvard {
namespace {

/// The rear wheels let go this much sideways while the handbrake is pulled.
constexpr float kHandbrakeGrip = 0.75f;

}  // namespace

void CarWheel::describe(Type<CarWheel>& type) {
  type.field("canSteer", &CarWheel::canSteer)
      .field("steeringMultiplier", &CarWheel::steeringMultiplier)
      .field("audioSource", &CarWheel::audioSource)
      .field("minForwardStiffness", &CarWheel::minForwardStiffness)
      .field("maxForwardStiffness", &CarWheel::maxForwardStiffness)
      .field("minSidewaysStiffness", &CarWheel::minSidewaysStiffness)
      .field("maxSidewaysStiffness", &CarWheel::maxSidewaysStiffness);
  type.state("wheelRPMToSpeed", &CarWheel::wheelRPMToSpeed)
      .state("totalSlip", &CarWheel::totalSlip)
      .state("forwardFrictionCurve", &CarWheel::forwardFrictionCurve)
      .state("sidewaysFrictionCurve", &CarWheel::sidewaysFrictionCurve)
      .state("groundIndex", &CarWheel::groundIndex)
      .state("lastSkidmark", &CarWheel::lastSkidmark)
      .state("sourceVolume", &CarWheel::sourceVolume)
      .state("totalSlipGreaterThanPhysicsFrictions", &CarWheel::totalSlipGreaterThanPhysicsFrictions);
}

void CarWheel::onWake() {
  carController = inParents<CarController>();
  rigid = inParents<RigidBody>();
  wheelCollider = get<WheelCollider>();
}

void CarWheel::onFirstFrame() {
  if (!carController) return;
  const CarSettings& settings = carController->settings;
  forwardFrictionCurve = settings.forwardFriction;
  sidewaysFrictionCurve = settings.sidewaysFriction;
  // This follows the shared curves so that a behaviour in force replaces them.
  takeBehavior();
  if (wheelModel) {
    // The model hangs from a pivot that follows the hub, so that a model need not be centred on its own origin.
    pivot = createObject("Pivot_" + object().name(), wheelModel->parent());
    // The pivot takes the model's pose before the model is hung from it; from then on alignModel
    // moves the pivot and leaves the model's offset alone.
    pivot->setPose(wheelModel->position(), wheelModel->rotation());
    wheelModel->setParent(pivot.get());
  }
  // The colours keep the order of the ground table, since marks are laid with groundIndex. An
  // empty table still yields one colour, that of a default ground.
  std::vector<Color> colors;
  for (const GroundFriction& ground : settings.grounds.frictions) colors.push_back(ground.skidmark);
  if (colors.empty()) colors.push_back(GroundFriction{}.skidmark);
  skidmarksManager = SkidmarksManager::ofScene(colors);
  for (const GroundFriction& ground : settings.grounds.frictions) {
    Ref<SceneObject> made = ground.groundParticles ? instantiate(ground.groundParticles) : Ref<SceneObject>();
    if (made) {
      made->setParent(&object());
      made->setLocalPosition(-kUp * wheelCollider->radius);
    }
    const Ref<ParticleSystem> emitter = made ? made->get<ParticleSystem>() : Ref<ParticleSystem>();
    if (emitter) emitter->emitting = false;
    // A ground without particles still adds an empty entry, because smoke() matches positions in
    // this list against groundIndex.
    allWheelParticles.push_back(emitter);
  }
}

void CarWheel::takeBehavior() {
  if (!carController) return;
  if (const CarBehavior* behavior = carController->settings.behavior()) {
    forwardFrictionCurve = behavior->forwardFriction;
    sidewaysFrictionCurve = behavior->sidewaysFriction;
  }
}

bool CarWheel::isFront() const {
  return carController &&
         (carController->FrontLeftWheelCollider.get() == this || carController->FrontRightWheelCollider.get() == this);
}

bool CarWheel::isRear() const {
  return carController &&
         (carController->RearLeftWheelCollider.get() == this || carController->RearRightWheelCollider.get() == this ||
          carController->isExtraRearWheel(*this));
}

float CarWheel::groundSlip() const { return carController ? carController->settings.grounds.at(groundIndex).slip : 1; }

bool CarWheel::measuresHere() const { return carController && carController->drivesHere(); }

void CarWheel::onPhysicsStep() {
  if (!carController || !wheelCollider) return;
  const auto& hit = wheelCollider->groundHit();
  // A wheel in the air counts as standing on ground 0.
  groundIndex = hit && hit->collider ? carController->settings.grounds.indexUnder(hit->collider->object()) : 0;
  // For example, 1000 rpm on a radius of 0.29 at scale 1 gives 100.
  wheelRPMToSpeed = wheelCollider->rpm() * wheelCollider->radius / 2.9f * carController->object().localScale().y;
  compression = wheelCollider->compression();
  frictions();
  slipAndMarks();
  skidAudio();
  smoke();
  // Grip, slip, sound and smoke stay current on a disabled or sleeping car; only the forces and
  // the steering are left as they were.
  if (!carController->isEnabled() || carController->isSleeping) return;
  drive();
  steer();
  brake();
}

void CarWheel::frictions() {
  const GroundFriction& ground = carController->settings.grounds.at(groundIndex);
  const bool handbrake = isRear() && carController->handbrakeInput > 0.75f;
  forwardFrictionCurve.stiffness = ground.forwardStiffness;
  // The factors multiply: ground 0.8 with the handbrake pulled on a rear wheel and no change from
  // the traction aid gives 0.6.
  sidewaysFrictionCurve.stiffness =
      ground.sidewaysStiffness * (handbrake ? kHandbrakeGrip : 1) * tractionHelpedSidewaysStiffness;
  const CarBehavior* behavior = carController->settings.behavior();
  // This has to come before the curves are copied to the collider. The extremum and asymptote
  // values it writes stay in the wheel's curves until takeBehavior loads fresh ones; only the
  // stiffness is set anew each step.
  if (behavior && behavior->applyExternalWheelFrictions) driftFrictions();
  wheelCollider->forwardFriction = forwardFrictionCurve;
  wheelCollider->sidewaysFriction = sidewaysFrictionCurve;
  wheelCollider->dampingRate = ground.damp;
  audioClip = ground.groundSound;
  audioVolume = ground.volume;
}

void CarWheel::driftFrictions() {
  // The faster the car slides sideways and the more the tyre spins, the less it holds: the front lets go first.
  const auto& hit = wheelCollider->groundHit();
  const float sideways = dot(rigid->velocity(), object().right());
  const float spin = hit ? hit->forwardSlip : 0;
  // Squaring makes the direction of the slide irrelevant. Sliding at 2 with a forward slip of 0.2
  // gives 0.4 + 0.02 = 0.42, which takes a front tyre's forward extremum to 0.58 and its asymptote
  // to 0.54.
  const float d = sideways * sideways / 10 + spin * spin * 0.5f;
  // The floor wins when it lies above the ceiling, a case std::clamp does not allow. It happens
  // below: a rear wheel's forward asymptote has a floor of 1.2 against a default ceiling of 0.75,
  // and so stays at 1.2.
  const auto limit = [](float v, float lo, float hi) { return v < lo ? lo : std::min(v, hi); };
  const bool front = isFront();
  forwardFrictionCurve.extremumValue = limit(1 - d, front ? 0.1f : 1, maxForwardStiffness);
  // The min stiffness fields act as ceilings for the asymptotes, as the max fields do for the
  // extremums; the floors are the constants.
  forwardFrictionCurve.asymptoteValue = limit(0.75f - 0.5f * d, front ? 0.1f : 1.2f, minForwardStiffness);
  sidewaysFrictionCurve.extremumValue = limit(1 - d, front ? 0.5f : 0.45f, maxSidewaysStiffness);
  sidewaysFrictionCurve.asymptoteValue = limit(0.75f - 0.5f * d, front ? 0.5f : 0.45f, minSidewaysStiffness);
}

void CarWheel::slipAndMarks() {
  const auto& hit = wheelCollider->groundHit();
  wheelSlipAmountForward = hit ? std::abs(hit->forwardSlip) : 0;
  wheelSlipAmountSideways = hit ? std::abs(hit->sidewaysSlip) : 0;
  // Eases towards the mean of both slips: at 0.02 s a step covers a tenth of the gap, so from 0
  // towards 0.3 it reaches 0.03. The clamp prevents overshoot on steps longer than 0.2 s. Sound
  // and smoke need this value too, so it is updated even with skid marks off.
  totalSlip += ((wheelSlipAmountSideways + wheelSlipAmountForward) / 2 - totalSlip) * clamp01(5 * frameTime());
  if (!carController->settings.useSkidmarks) return;
  const float threshold = groundSlip();
  if (totalSlip <= threshold || !hit) {
    // Dropping the index breaks the trail, so the next skid starts afresh instead of being joined
    // to this one.
    lastSkidmark = -1;
    return;
  }
  if (!measuresHere() || length(rigid->velocity()) <= 1) {
    lastSkidmark = -1;
    return;
  }
  // The mark is placed two frames of travel ahead of the contact point, 0.8 units at a speed of 20
  // and 0.02 s. Its intensity is only the slip beyond the threshold.
  NetAddSkidMark(hit->point + rigid->velocity() * 2.0f * frameTime(), hit->normal, totalSlip - threshold, lastSkidmark,
                 groundIndex);
}

/// Each copy keeps its own ring of sections, so only whether a section continues a trail travels, not where the last
/// one lies in the owner's ring. A section that lies too near the last is not laid, and not told either: at speed
/// that is every other frame's.
void CarWheel::NetAddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex, int ground) {
  Ref<NetworkView> view = carController->get<NetworkView>();
  const bool shared = view && network().inRoom();
  // Outside a room, or on a car without a view, the mark is simply laid locally.
  if (shared && !view->isMine()) return;
  AddSkidMark(pos, normal, intensity, lastIndex, ground);
  // lastIndex is a copy from before the call, so it can be compared with the new lastSkidmark; an
  // unchanged or negative index means that no section was added.
  const bool laid = lastSkidmark >= 0 && lastSkidmark != lastIndex;
  if (shared && laid) {
    // The view belongs to the whole car, so the wheel's name goes along to tell which wheel left
    // the mark.
    view->call("AddSkidMark", RemoteCallTarget::Others, pos, normal, intensity, lastIndex, ground, object().name());
  }
}

void CarWheel::AddOwnersSkidMark(Vec3 pos, Vec3 normal, float intensity, bool continues, int ground) {
  if (!skidmarksManager) return;
  // This trail has an index of its own because slipAndMarks resets lastSkidmark on copies that do
  // not measure.
  ownersSkidmark_ = skidmarksManager->AddSkidMark(pos, normal, intensity, continues ? ownersSkidmark_ : -1, ground);
}

void CarWheel::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex, int ground) {
  if (!skidmarksManager) return;
  lastSkidmark = skidmarksManager->AddSkidMark(pos, normal, intensity, lastIndex, ground);
}

void CarWheel::skidAudio() {
  if (!audioSource) return;
  const GroundFriction& ground = carController->settings.grounds.at(groundIndex);
  const auto sound = [&](float volume) {
    if (audioClip && audioSource->clip != audioClip) audioSource->clip = audioClip;
    audioSource->volume = volume;
    // A louder skid sounds lower: volume 0.5 gives pitch 0.9, and full volume 0.8.
    audioSource->pitch = 1 - 0.2f * clamp01(volume);
    if (!audioSource->isPlaying() && audioSource->clip) audioSource->play();
  };
  if (!measuresHere()) {
    if (sourceVolume > 0.05f) {
      sound(sourceVolume);
    } else {
      audioSource->volume = 0;
      audioSource->stop();
    }
    return;
  }
  if (totalSlip > ground.slip && length(rigid->velocity()) > 1) {
    sound(audioVolume * clamp01(totalSlip));
  } else {
    audioSource->volume = 0;
    if (audioSource->volume <= 0.05f) audioSource->stop();
  }
  // Kept for the copies that do not measure, which play from this value in the branch above.
  sourceVolume = audioSource->isPlaying() ? audioSource->volume : 0;
}

void CarWheel::drive() {
  // A front or rear wheel with no share still passes 0 on, which clears its motor torque.
  const float share = carController->driveShare(*this);
  // A wheel that the layout does not drive is left alone, as its collider may be driven by something else.
  if (share > 0 || isFront() || isRear()) ApplyMotorTorque(carController->engineTorque * share);
}

void CarWheel::ApplyMotorTorque(float torque) {
  CarController& car = *carController;
  const auto& hit = wheelCollider->groundHit();
  if (car.TCS && hit && std::abs(wheelCollider->rpm()) >= 100) {
    const float slip = hit->forwardSlip;
    car.TCSAct = slip > groundSlip();
    // Above the threshold the aid cuts torque in proportion to slip: 1000 with slip 0.5 and
    // strength 0.5 loses 250. Below it only a negative slip changes anything, and that also lowers
    // the torque. The limits require engineTorque not to be negative.
    torque = car.TCSAct ? torque - std::clamp(slip * torque * car.TCSStrength, 0.0f, car.engineTorque)
                        : torque + std::clamp(slip * torque * car.TCSStrength, -car.engineTorque, 0.0f);
  } else {
    car.TCSAct = false;
  }
  if (car.speed > car.maxspeed || !car.engineRunning) torque = 0;
  const int gear = std::clamp(car.currentGear, 0, static_cast<int>(car.engineTorqueCurve.size()) - 1);
  const float curve =
      gear >= 0 ? car.engineTorqueCurve[gear].evaluate(wheelRPMToSpeed * static_cast<float>(car.direction)) : 0;
  wheelCollider->motorTorque = torque * (1 - car.clutchInput) * car._gasInput * (1 + car._boostInput) * curve *
                               static_cast<float>(car.direction) * car.finalRatio;
}

void CarWheel::ApplyBrakeTorque(float torque) {
  CarController& car = *carController;
  const auto& hit = wheelCollider->groundHit();
  if (car.ABS && car.handbrakeInput <= 0.1f && hit &&
      clamp01(torque) * std::abs(hit->forwardSlip) >= car.ABSThreshold) {
    wheelCollider->brakeTorque = 0;
    car.ABSAct = true;
    return;
  }
  wheelCollider->brakeTorque = torque;
  car.ABSAct = false;
}

void CarWheel::steer() {
  const CarController& car = *carController;
  if (!isFront() && !canSteer) return;
  const float wanted =
      std::clamp(car.steerAngle * car._steerInput, -car.steerAngle, car.steerAngle) * steeringMultiplier;
  // Covers part of the remaining angle each step: from 0 towards 20 degrees, a sensitivity of 5 at
  // 0.02 s turns the wheel by 2.
  wheelCollider->steerAngle += (wanted - wheelCollider->steerAngle) * clamp01(car.steeringSensitivity * frameTime());
}

void CarWheel::brake() {
  CarController& car = *carController;
  if (car.handbrakeInput > 0.5f) {
    if (isRear()) ApplyBrakeTorque(car.brakeTorque * car.handbrakeInput);
  } else {
    const float pedal = car.brakeTorque * clamp01(car._brakeInput);
    // Wheels other than the front pair get a fifth of the pedal: 2000 in front leaves 400 behind.
    ApplyBrakeTorque(isFront() ? pedal : pedal / 5);
  }
  if (!car.ESP || car.handbrakeInput >= 0.5f) return;
  const bool frontLeft = car.FrontLeftWheelCollider.get() == this;
  const bool frontRight = car.FrontRightWheelCollider.get() == this;
  const bool rearLeft = car.RearLeftWheelCollider.get() == this;
  const bool rearRight = car.RearRightWheelCollider.get() == this;
  const float esp = car.brakeTorque * car.ESPStrength;
  // These calls follow the pedal's because they replace its torque instead of adding to it. With
  // brakeTorque 2000, strength 0.25 and rearSlip -0.4, the front left wheel is given 200.
  if (car.underSteering && frontLeft) ApplyBrakeTorque(esp * std::max(-car.rearSlip, 0.0f));
  if (car.underSteering && frontRight) ApplyBrakeTorque(esp * std::max(car.rearSlip, 0.0f));
  if (car.overSteering && rearLeft) ApplyBrakeTorque(esp * std::max(-car.frontSlip, 0.0f));
  if (car.overSteering && rearRight) ApplyBrakeTorque(esp * std::max(car.frontSlip, 0.0f));
}

void CarWheel::smoke() {
  // The driving copy sees the slip itself; the others follow the owner's streamed flag.
  const bool skids =
      measuresHere() ? totalSlip > groundSlip() && wheelCollider->isGrounded() : totalSlipGreaterThanPhysicsFrictions;
  for (size_t i = 0; i < allWheelParticles.size(); ++i) {
    // Only the emitter of the current ground runs, so crossing onto another surface switches the
    // dust at once.
    if (allWheelParticles[i]) allWheelParticles[i]->emitting = skids && static_cast<int>(i) == groundIndex;
  }
}

void CarWheel::onFrame() {
  if (!carController) return;
  // Updated ahead of the return below, so the flag does not go stale while the car sleeps.
  if (measuresHere()) totalSlipGreaterThanPhysicsFrictions = totalSlip > groundSlip();
  if (!carController->isEnabled() || carController->isSleeping) return;
  alignModel();
}

void CarWheel::alignModel() {
  if (!wheelModel || !wheelCollider) return;
  // Without a pivot, as when the model was set after the first frame, the model itself is moved.
  SceneObject& moved = pivot ? *pivot : *wheelModel;
  moved.setPose(wheelCollider->hubPosition(), wheelCollider->hubRotation());
  wheelRotation = toEuler(moved.localRotation()).x;
}

}  // namespace kelvard
