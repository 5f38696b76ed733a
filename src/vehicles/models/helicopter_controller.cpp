/*
 * Turns held keys into the flight of a helicopter. On each physics step ControlPanel collects the
 * keys and hands them to its listeners; HelicopterController, which subscribes on waking, turns
 * them into an engine force and a smoothed stick position, hMove. Its own physics step turns those
 * two into lift, yaw, forward push and tilt, and the engine force also sets rotor speed and engine
 * sound. Control and forces are gated by fliesHere, so a copy flown by another client just leans,
 * through leanWith.
 */
#include "vehicles/models/helicopter_controller.h"

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/scene/type.h"
#include "vehicles/network/helicopter_behaviour.h"

namespace kelvard {

void HeliRotorController::describe(Type<HeliRotorController>& type) {
  type.field("RotateAxis", &HeliRotorController::RotateAxis).state("rotateDegree", &HeliRotorController::rotateDegree);
}

// The resting angles are kept because onFrame rebuilds the rotation from them, replacing the angle
// on the spin axis.
void HeliRotorController::onWake() { OriginalRotate = object().localEulerAngles(); }

void HeliRotorController::onFrame() {
  Ref<HelicopterBehaviour> helicopter = inParents<HelicopterBehaviour>();
  if (!object().parent() || !helicopter || !helicopter->IsBeingDriven) return;
  // Wrapping keeps the angle small: 350 degrees plus 0.02 seconds at 3000 a second makes 410,
  // stored as 50.
  rotateDegree = repeat(rotateDegree + _rotarSpeed * frameTime(), 360);
  Vec3 angles = OriginalRotate;
  // The clamp keeps a wrongly set axis inside the vector; 5 spins about z.
  angles[std::clamp(RotateAxis, 0, 2)] = rotateDegree;
  object().setLocalRotation(fromEuler(angles));
}

void ControlPanel::describe(Type<ControlPanel>& type) {
  type.field("autoMove", &ControlPanel::autoMove)
      .field("SpeedUp", &ControlPanel::SpeedUp)
      .field("SpeedDown", &ControlPanel::SpeedDown)
      .field("Forward", &ControlPanel::Forward)
      .field("Back", &ControlPanel::Back)
      .field("Left", &ControlPanel::Left)
      .field("Right", &ControlPanel::Right)
      .field("TurnLeft", &ControlPanel::TurnLeft)
      .field("TurnRight", &ControlPanel::TurnRight)
      .field("MusicSound", &ControlPanel::MusicSound)
      .field("MusicOffOn", &ControlPanel::MusicOffOn);
}

void Checkpoint::describe(Type<Checkpoint>& type) {
  type.field("CheckpointActivated", &Checkpoint::CheckpointActivated);
}

void Checkpoint::onTriggerEnter(Collider& other) { CheckpointActivated.invoke(Ref<SceneObject>(other.object())); }

// Listeners are called with an empty list too, and OnKeyPressed depends on that to bring the stick
// back to centre.
void ControlPanel::onPhysicsStep() {
  const std::vector<PressedKeyCode> keys = pressed();
  for (const auto& listener : KeyPressed) listener(keys);
}

void ControlPanel::music() {
  // Full volume doubles as the mark that the music has started, so holding the key doesn't call
  // play again on later steps.
  if (!MusicSound || !TouchInput::isHeld(MusicOffOn) || MusicSound->volume == 1) return;
  MusicSound->volume = 1;
  MusicSound->play();
}

std::vector<PressedKeyCode> ControlPanel::pressed() const {
  // The stick's axes count as the forward, back and turn keys.
  const float vertical = TouchInput::axis(Axis::Vertical);
  const float horizontal = TouchInput::axis(Axis::Horizontal);
  // Indexed by PressedKeyCode, like keyCodes(), so a change to the enum's order must be made in
  // both. The stick has no say in engine force or sideways motion.
  const std::array<bool, 8> byStick = {
      false, false, vertical > 0.5f, vertical < -0.5f, false, false, horizontal<-0.5f, horizontal> 0.5f};
  const std::array<Key, 8> keys = keyCodes();
  std::vector<PressedKeyCode> list;
  for (size_t code = 0; code < keys.size(); ++code) {
    if (TouchInput::isHeld(keys[code]) || byStick[code]) list.push_back(static_cast<PressedKeyCode>(code));
  }
  // Appended after the held keys, so automatic forward wins over a held back key: OnKeyPressed
  // lets the later entry decide.
  if (autoMove) {
    list.push_back(PressedKeyCode::ForwardPressed);
    // True below autoMoveEffectiveHeight: at 4 of 10 metres the result is 0.6, at 10 or higher it
    // is 0 and the climb stops.
    if (1 - clamp01(object().position().y / autoMoveEffectiveHeight) > 0)
      list.push_back(PressedKeyCode::SpeedUpPressed);
  }
  return list;
}

void HelicopterController::describe(Type<HelicopterController>& type) {
  type.field("HelicopterSound", &HelicopterController::HelicopterSound)
      .field("tiltedModel", &HelicopterController::tiltedModel)
      .field("RPMNeedle", &HelicopterController::RPMNeedle)
      .field("KMHNeedle", &HelicopterController::KMHNeedle)
      .field("topSpeed", &HelicopterController::topSpeed)
      .field("MainRotorController", &HelicopterController::MainRotorController)
      .field("SubRotorController", &HelicopterController::SubRotorController)
      .field("TurnForce", &HelicopterController::TurnForce)
      .field("m_ForwardForce", &HelicopterController::m_ForwardForce)
      .field("ForwardTiltForce", &HelicopterController::ForwardTiltForce)
      .field("TurnTiltForce", &HelicopterController::TurnTiltForce)
      .field("m_EffectiveHeight", &HelicopterController::m_EffectiveHeight)
      .field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent)
      .field("turnForcePercent", &HelicopterController::turnForcePercent);
  type.state("EngineForce", &HelicopterController::_engineForce).state("IsOnGround", &HelicopterController::IsOnGround);
}

void HelicopterController::onWake() {
  behaviour = get<HelicopterBehaviour>();
  controlPanel = get<ControlPanel>();
  // The flight methods use this body without checking it, so the object needs a rigid body.
  HelicopterModel = get<RigidBody>();
  if (controlPanel) controlPanel->KeyPressed.push_back([this](const auto& keys) { OnKeyPressed(keys); });
}

void HelicopterController::setEngineForce(float force) {
  if (!std::isfinite(force)) force = 0;
  // The rotors cap their own speed, so at 80 degrees a second per unit the main one stops speeding
  // up at a force of 37.5, while the force itself may go on rising.
  if (MainRotorController) MainRotorController->setRotarSpeed(force * 80);
  if (SubRotorController) SubRotorController->setRotarSpeed(force * 40);
  if (HelicopterSound) {
    HelicopterSound->pitch = std::clamp(force / 40, 0.0f, 1.2f);
    if (behaviour && behaviour->PlayerInside) {
      Ref<NetworkView> rider = behaviour->PlayerInside->get<NetworkView>();
      // The local rider hears full volume and others 0.3. With nobody inside, the volume stays as
      // it was.
      HelicopterSound->volume = !network().inRoom() || !rider || rider->isMine() ? 1 : 0.3f;
    }
  }
  _engineForce = force;
}

// Automatic flight uses the gentler force until the pilot holds the forward key itself; the stick
// doesn't count here.
float HelicopterController::ForwardForce() const {
  const bool forwardHeld = controlPanel && TouchInput::isHeld(controlPanel->Forward);
  return controlPanel && controlPanel->autoMove && !forwardHeld ? autoMoveForwardForce : m_ForwardForce;
}

// Outside a room, or without a network view, there is no other owner, so being driven is enough.
bool HelicopterController::fliesHere() const {
  Ref<NetworkView> view = get<NetworkView>();
  return behaviour && behaviour->IsBeingDriven && (!network().inRoom() || !view || view->isMine());
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
  if (!fliesHere()) return;
  const float step = frameTime();
  // Without a key the stick drifts back to centre by the step's time: 0.5 becomes 0.48 after 0.02
  // seconds. A key replaces this drift, so full deflection from centre takes about a second.
  float dy = hMove.y > 0 ? -step : hMove.y < 0 ? step : 0;
  float dx = hMove.x > 0 ? -step : hMove.x < 0 ? step : 0;
  const float mass = HelicopterModel->mass();
  for (PressedKeyCode key : keys) {
    switch (key) {
      case PressedKeyCode::SpeedUpPressed: setEngineForce(_engineForce + 0.1f); break;
      case PressedKeyCode::SpeedDownPressed: setEngineForce(std::max(_engineForce - 0.12f, 0.0f)); break;
      default: break;
    }
    // On the ground the engine keys alone work; steering waits until the body has lifted off.
    if (IsOnGround) continue;
    switch (key) {
      case PressedKeyCode::ForwardPressed: dy = step; break;
      case PressedKeyCode::BackPressed: dy = -step; break;
      case PressedKeyCode::LeftPressed: dx = -step; break;
      case PressedKeyCode::RightPressed: dx = step; break;
      case PressedKeyCode::TurnLeftPressed:
        // Yaw weakens with forward or backward stick: 1.3 when centred, 0.3 at full deflection.
        // Multiplying by mass makes heavy and light bodies respond alike.
        HelicopterModel->addRelativeTorque(kUp * -(turnForcePercent - std::abs(hMove.y)) * mass);
        break;
      case PressedKeyCode::TurnRightPressed:
        HelicopterModel->addRelativeTorque(kUp * (turnForcePercent - std::abs(hMove.y)) * mass);
        break;
      default: break;
    }
  }
  hMove.x = std::clamp(hMove.x + dx, -1.0f, 1.0f);
  hMove.y = std::clamp(hMove.y + dy, -1.0f, 1.0f);
}

void HelicopterController::onFrame() {
  if (!fliesHere()) return;
  // A zero topSpeed would give an infinite or undefined share, which is shown as 0.
  const auto show = [](const Ref<Slider>& needle, float share) {
    if (needle) needle->setValue(clamp01(std::isfinite(share) ? share : 0));
  };
  show(RPMNeedle, MainRotorController ? MainRotorController->RotarSpeed() / kFastestRotor : 0);
  // 20 metres a second is 72 km/h, which puts the needle at 0.6 of the default 120.
  show(KMHNeedle, length(HelicopterModel->velocity()) * 3.6f / topSpeed);
}

void HelicopterController::onPhysicsStep() {
  if (!fliesHere()) return;
  if (controlPanel) controlPanel->music();
  const float mass = HelicopterModel->mass();
  const float step = frameTime();
  // At 25 of 50 metres half the lift is left, so an engine force of 20 pushes up like 10. The
  // climb therefore settles where lift balances weight.
  const float up = 1 - clamp01(object().position().y / m_EffectiveHeight);
  HelicopterModel->addRelativeForce(kUp * mass * _engineForce * clamp01(up));
  // Forward stick blends in a weaker turn: full sideways stick gives 3 when level and 1.5 at full
  // forward. Backward stick leaves it at 3.
  const float turn = TurnForce * lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)), clamp01(hMove.y));
  hTurn += (turn - hTurn) * clamp01(step * TurnForce);
  HelicopterModel->addRelativeTorque(Vec3(0, hTurn * mass, 0));
  // Negative stick gives no push, so backward tilts the model without driving the body back.
  HelicopterModel->addRelativeForce(kForward * std::max(hMove.y * ForwardForce() * mass, 0.0f));
  lean(hMove, step);
}

void HelicopterController::lean(Vec2 move, float step) {
  hTilt.x += (move.x * TurnTiltForce - hTilt.x) * clamp01(step);
  hTilt.y += (move.y * ForwardTiltForce - hTilt.y) * clamp01(step);
  // Forward motion becomes pitch and sideways motion becomes roll, while the model keeps its own
  // yaw.
  if (tiltedModel) tiltedModel->setLocalRotation(fromEuler(hTilt.y, tiltedModel->localEulerAngles().y, -hTilt.x));
}

void HelicopterController::leanWith(Vec3 velocity, float step) {
  constexpr float kFullLean = 6;  // metres a second of flight at which the airframe leans all the way
  // One bad component spoils the sum, so a single test covers the three; the airframe then eases
  // level.
  const bool real = std::isfinite(velocity.x + velocity.y + velocity.z);  // it came from a peer
  const Vec3 local = real ? object().directionToLocal(velocity) : Vec3();
  // Vertical speed is ignored. Flying forward at 3 metres a second gives 0.5, a lean toward 10 of
  // the default 20 degrees.
  lean(glm::clamp(Vec2(local.x, local.z) / kFullLean, Vec2(-1), Vec2(1)), step);
}

// What was hit isn't looked at, so touching a wall also shuts off the steering keys.
void HelicopterController::onCollisionEnter(const Collision&) { IsOnGround = true; }

void HelicopterController::onCollisionExit(const Collision&) { IsOnGround = false; }

}  // namespace kelvard
