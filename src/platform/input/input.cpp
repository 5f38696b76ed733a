/*
 * Collects input events between frames and turns them into the state of keys, touches, look and
 * wheel. `post` only queues; `beginFrame` clears the last frame's changes and then works through
 * the queue, offering each event to the interface first. Keys count their holders, because a
 * device, an alias and the on-screen stick can hold the same key at once.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/scene/objects.h"

namespace kelvard {
namespace {

// In the order of `toward` in `setStick`; the two must change together.
constexpr std::array kStickKeys = {Key::W, Key::A, Key::S, Key::D};
/// The stick holds a key while it leans within about 67 degrees of that key's direction, so diagonals hold two.
constexpr float kStickKeyShare = 0.38f;

Key aliasOf(Key key) {
  Key alias = Key::None;
  searchComponents<KeyAlias>([&](const KeyAlias& rule) {
    if (rule.isRunning() && rule.key == key) alias = rule.actsAs;
    return alias != Key::None;
  });
  return alias;
}

}  // namespace

Input& input() {
  static Static<Input> service;
  return *service;
}

void Input::post(InputEvent event) { queue_.push_back(std::move(event)); }

void Input::beginFrame(const std::function<bool(const InputEvent&)>& takenByInterface) {
  for (KeyState& key : keys_) key.pressed = key.released = false;
  for (Touch& touch : touches_) touch.delta = {};
  look_ = {};
  wheel_ = 0;
  // The queue is emptied first, so an event posted while these are handled waits for the next
  // frame.
  for (const InputEvent& event : std::exchange(queue_, {})) {
    // Comes before the interface's choice, so fingers are followed even when the interface takes
    // their events.
    trackPointers(event);
    if (!takenByInterface(event)) apply(event);
  }
}

void Input::trackPointers(const InputEvent& event) {
  if (const auto* touch = std::get_if<TouchEvent>(&event)) return trackTouch(*touch);
  if (std::holds_alternative<FocusLostEvent>(event)) return touches_.clear();
  const auto* key = std::get_if<KeyEvent>(&event);
  const bool mouseUsed = std::holds_alternative<MouseMoveEvent>(event) || (key && isMouseButton(key->key));
  // Mouse events do not end touch use while a finger is still down.
  if (mouseUsed && touches_.empty()) touchInUse_ = false;
}

void Input::trackTouch(const TouchEvent& event) {
  touchInUse_ = true;
  const auto touch = std::ranges::find(touches_, event.finger, &Touch::finger);
  if (touch == touches_.end()) {
    // A move or lift of an unknown finger is ignored, as can follow when lost focus has cleared
    // the touches.
    if (event.kind == TouchEvent::Kind::Down) touches_.push_back({event.finger, event.position, {}});
  } else if (event.kind == TouchEvent::Kind::Up) {
    touches_.erase(touch);
  } else {
    // Adds up the moves of one frame: from 10 to 14 and then 15 gives 4 + 1 = 5.
    touch->delta += event.position - std::exchange(touch->position, event.position);
  }
}

void Input::apply(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    if (!key->repeat) key->down ? pressOnDevice(key->key) : releaseOnDevice(key->key);
  } else if (const auto* move = std::get_if<MouseMoveEvent>(&event)) {
    // A free pointer is aiming at the interface: moving it to a button and clicking must not turn the view.
    if (wishes_.cursorLocked) addLook(move->delta * kLookPerPixel);
  } else if (const auto* wheel = std::get_if<MouseWheelEvent>(&event)) {
    wheel_ += wheel->notches * 0.1f;
  } else if (std::holds_alternative<FocusLostEvent>(event)) {
    releaseDevices();
  }
}

void Input::pressOnDevice(Key key) {
  if (std::exchange(state(key).downOnDevice, true)) return;
  // Kept until the release, so the same alias is let go even if the rules change while the key is
  // down.
  state(key).alias = aliasOf(key);
  hold(key);
  hold(state(key).alias);
}

void Input::releaseOnDevice(Key key) {
  if (!std::exchange(state(key).downOnDevice, false)) return;
  letGo(key);
  letGo(state(key).alias);
}

void Input::releaseDevices() {
  for (size_t key = 0; key < kKeyCount; ++key) releaseOnDevice(static_cast<Key>(key));
}

// Only the first holder presses the key and only the last releases it. With W held by keyboard and
// stick, letting go of one takes the count from 2 to 1 and reports no release.
void Input::hold(Key key) {
  if (key != Key::None && state(key).holders++ == 0) state(key).pressed = true;
}

void Input::letGo(Key key) {
  if (state(key).holders > 0 && --state(key).holders == 0) state(key).released = true;
}

void Input::setStick(Vec2 lean) {
  stick_ = lean;
  const std::array toward = {lean.y, -lean.x, -lean.y, lean.x};
  for (size_t i = 0; i < kStickKeys.size(); ++i) {
    // Measured against the lean's own length, so only direction matters: (0.6, 0.8) holds W and D.
    // A centred stick gives 0 > 0 and holds nothing.
    const bool leans = toward[i] > kStickKeyShare * length(lean);
    // Acts only on a change; otherwise each call would add another holder.
    if (leans != heldByStick_[i]) leans ? hold(kStickKeys[i]) : letGo(kStickKeys[i]);
    heldByStick_[i] = leans;
  }
}

void Input::setTyping(bool typing) {
  wishes_.typing = typing;
  // Lets go of device keys and their aliases, but not of keys the stick holds.
  if (typing) releaseDevices();
}

float Input::leanOfKeys(Key negative, Key positive) {
  return static_cast<float>(TouchInput::isHeld(positive)) - static_cast<float>(TouchInput::isHeld(negative));
}

float Input::movement(Axis axis) const {
  const bool sideways = axis == Axis::Horizontal;
  // The keys that the stick holds would turn its fine steps into all or nothing.
  if (stick_ != Vec2(0)) return sideways ? stick_.x : stick_.y;
  const float lean = sideways ? leanOfKeys(Key::A, Key::D) + leanOfKeys(Key::LeftArrow, Key::RightArrow)
                              : leanOfKeys(Key::S, Key::W) + leanOfKeys(Key::DownArrow, Key::UpArrow);
  // D and the right arrow together add up to 2 and are cut to 1; opposite keys cancel out.
  return std::clamp(lean, -1.0f, 1.0f);
}

}  // namespace kelvard
