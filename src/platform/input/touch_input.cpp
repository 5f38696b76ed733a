/*
 * Answers the game's questions about its controls straight from the one `Input` object, and writes
 * the game's cursor and editing wishes back into it. Nothing is kept here, so every answer is as
 * fresh as that object. The rest lets content name keys and axes.
 */
#include "platform/input/touch_input.h"

#include "platform/input/input.h"
#include "platform/scene/type.h"

namespace kelvard {

// A tap that goes down and up within one frame has no holders left, so the pressed flag is what
// still shows it.
bool TouchInput::isHeld(Key key) { return input().state(key).holders > 0 || wasPressed(key); }
bool TouchInput::wasPressed(Key key) { return input().state(key).pressed; }
bool TouchInput::wasReleased(Key key) { return input().state(key).released; }
std::span<const Touch> TouchInput::touches() { return input().touches_; }

float TouchInput::axis(Axis axis) {
  if (axis == Axis::MouseX) return input().look_.x;
  if (axis == Axis::MouseY) return input().look_.y;
  return axis == Axis::MouseScrollWheel ? input().wheel_ : input().movement(axis);
}

void TouchInput::setCursorLocked(bool locked) { input().wishes_.cursorLocked = locked; }
bool TouchInput::isCursorLocked() { return input().wishes_.cursorLocked; }
void TouchInput::setCursorVisible(bool visible) { input().wishes_.cursorVisible = visible; }
void TouchInput::setEditingControls(bool editing) { input().editingControls_ = editing; }

void KeyAlias::describe(Type<KeyAlias>& type) { type.field("key", &KeyAlias::key).field("actsAs", &KeyAlias::actsAs); }

void FieldForm<Key>::load(Key& key, const Node& node, SceneObject*) {
  // In enumerator order, since the position found is cast straight to a key.
  std::array<std::string_view, kKeyCount> names;
  for (size_t i = 0; i < kKeyCount; ++i) names[i] = keyName(static_cast<Key>(i));
  key = node.isNothing() ? Key::None : static_cast<Key>(loadEnumerator(node, names));
}

void FieldForm<Axis>::load(Axis& axis, const Node& node, SceneObject*) {
  // These must keep the order of `Axis` for the same cast to hold.
  constexpr std::string_view kNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
  axis = static_cast<Axis>(loadEnumerator(node, kNames));
}

}  // namespace kelvard
