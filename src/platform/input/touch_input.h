#pragma once

#include <cstdint>
#include <span>

#include "platform/input/key.h"
#include "platform/scene/component.h"

namespace kelvard {

template <class T>
struct FieldForm;

/// Content writes them as "Horizontal", "Vertical", "Mouse X", "Mouse Y" and "Mouse ScrollWheel".
enum class Axis {
  Horizontal,  ///< -1..1: the stick, A and D, or the arrow keys.
  Vertical,    ///< -1..1: the stick, S and W, or the arrow keys.
  MouseX,      ///< This frame's look movement, to the right: 0.1 for each mouse pixel.
  MouseY,      ///< The same, upward.
  MouseScrollWheel,
};

/// A finger on the screen, wherever it landed. Pixels from the bottom left.
struct Touch {
  std::int64_t finger = 0;
  Vec2 position;
  Vec2 delta;  ///< Since the last frame; zero while it rests.
};

/// The player's controls as the game reads them: keyboard, mouse and on-screen controls merged into virtual keys and
/// axes. What the interface took (a click on a button, a letter typed into a field) never shows here.
class TouchInput {
 public:
  /// True for at least one frame, however short the press.
  static bool isHeld(Key key);
  static bool wasPressed(Key key);
  static bool wasReleased(Key key);
  static float axis(Axis axis);
  static std::span<const Touch> touches();

  /// A locked mouse only looks and fires: the interface does not see it. Fingers always reach the interface.
  static void setCursorLocked(bool locked);
  static bool isCursorLocked();
  static void setCursorVisible(bool visible);

  /// While set, the on-screen controls show even to a player who uses the mouse.
  static void setEditingControls(bool editing);
};

/// While it runs, one key presses another too. In a match this makes Escape and the back key act as Tab.
class KeyAlias final : public Component {
 public:
  Key key = Key::Escape;
  Key actsAs = Key::Tab;

  static void describe(Type<KeyAlias>& type);
};

/// By `keyName`.
template <>
struct FieldForm<Key> {
  static void load(Key& key, const Node& node, SceneObject*);
  static Value read(Key key) { return keyName(key); }
};

template <>
struct FieldForm<Axis> {
  static void load(Axis& axis, const Node& node, SceneObject*);
};

}  // namespace kelvard
