#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <variant>

#include "platform/input/key.h"

// What a window, or a script in its place, reports. Positions are pixels from the bottom left of the screen.

namespace kelvard {

/// A key or a mouse button went down or up. A phone's back key is `Key::Escape`.
struct KeyEvent {
  Key key = Key::None;
  bool down = false;
  bool repeat = false;  ///< Sent again because it is being held; only text editing listens.
};

struct MouseMoveEvent {
  glm::vec2 position{};
  glm::vec2 delta{};  ///< Pixels, up is positive; it keeps coming while the cursor is locked.
};

struct MouseWheelEvent {
  float notches = 0;  ///< Away from the player is positive.
};

struct TouchEvent {
  enum class Kind { Down, Move, Up };

  Kind kind = Kind::Down;
  std::int64_t finger = 0;
  glm::vec2 position{};
};

/// Characters that were typed or pasted, in UTF-8.
struct TextEvent {
  std::string text;
};

/// The window went to the background, so releases will be missed: everything held is let go.
struct FocusLostEvent {};

using InputEvent = std::variant<KeyEvent, MouseMoveEvent, MouseWheelEvent, TouchEvent, TextEvent, FocusLostEvent>;

/// What the game wants of the window; the window applies it once a frame.
struct InputWishes {
  bool cursorLocked = false;
  bool cursorVisible = true;
  bool typing = false;  ///< A field has the focus: send text events, and show a phone's keyboard.
};

}  // namespace kelvard
