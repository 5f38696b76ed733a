/*
 * Drains SDL's queue and turns what the player did into the platform's own input events, posted to
 * the current input. Keys are translated through ranges and a table, and pointer and finger places
 * are flipped to count from the bottom left. Window events go to the game instead: closing quits
 * it, losing the focus suspends it, and a new size is remembered. Once the queue is empty, the
 * game's wishes for cursor and typing are compared with those last applied, so that SDL hears only
 * of changes.
 */
#include "platform/window/game_window.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/input/input.h"
#include "platform/scene/application.h"
#include "platform/window/window_parts.h"

namespace kelvard {
namespace {

// The codes that the ranges in `keyAt` leave out. Several codes may share a key, as both Enter
// keys do, but a code belongs here once, since the search stops at the first match.
constexpr std::pair<SDL_Scancode, Key> kNamedKeys[] = {
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_KP_0, Key::Digit0},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},  // a phone's back key
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
};

/// By the key's place on the keyboard, so that the movement keys stay where they are on any layout.
Key keyAt(SDL_Scancode code) {
  // Relies on SDL numbering the letters without gaps: `SDL_SCANCODE_C` is 2 past A, so it asks for
  // the key 2 after `Key::A`.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return keyAfter(Key::A, code - SDL_SCANCODE_A);
  // SDL counts the digit row from 1 to 9, then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return keyAfter(Key::Digit1, code - SDL_SCANCODE_1);
  // The keypad gives the same keys as the digit row. Its 0 follows its 9 in SDL as well, so it too
  // is found in the table.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return keyAfter(Key::Digit1, code - SDL_SCANCODE_KP_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return keyAfter(Key::F1, code - SDL_SCANCODE_F1);
  for (const auto& [named, key] : kNamedKeys) {
    if (named == code) return key;
  }
  return Key::None;
}

// A switch and not an offset, because SDL numbers the middle button 2 and the right one 3, while
// here the right one comes first.
Key buttonKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return Key::Mouse0;
    case SDL_BUTTON_RIGHT: return Key::Mouse1;
    case SDL_BUTTON_MIDDLE: return Key::Mouse2;
    default: return Key::None;
  }
}

/// Of the window's pixels, counted from its bottom left, at the pixel's middle.
glm::vec2 screenPoint(int x, int y, Resolution size) {
  // SDL counts rows from the top. In a window 720 high, row 0 becomes 719.5 and row 719 becomes
  // 0.5.
  return {static_cast<float>(x) + 0.5f, static_cast<float>(size.height - y) - 0.5f};
}

/// Out of line: inlined into the switch below, g++ 12 takes the variant's inactive members for uninitialised.
[[gnu::noinline]] void post(InputEvent&& event) { input().post(std::move(event)); }

bool isPaste(const SDL_KeyboardEvent& key) {
  const bool control = key.keysym.mod & KMOD_CTRL, shift = key.keysym.mod & KMOD_SHIFT;
  return (control && key.keysym.scancode == SDL_SCANCODE_V) || (shift && key.keysym.scancode == SDL_SCANCODE_INSERT);
}

void moveMouseTo(std::optional<glm::vec2>& lastMouse, glm::vec2 position, glm::vec2 delta) {
  lastMouse = position;
  post(MouseMoveEvent{position, delta});
}

void postKey(const SDL_KeyboardEvent& event) {
  const bool down = event.type == SDL_KEYDOWN;
  // The press that pastes is not posted as a key, or the game would see the V as well. Its release
  // still goes the usual way.
  if (down && input().wishes().typing && isPaste(event)) {
    // The text belongs to the caller and has to go back through `SDL_free`; the pointer does that
    // on every way out.
    const std::unique_ptr<char, decltype(&SDL_free)> clipboard(SDL_GetClipboardText(), SDL_free);
    if (clipboard && *clipboard) post(TextEvent{clipboard.get()});
    return;
  }
  const Key key = keyAt(event.keysym.scancode);
  if (key != Key::None) post(KeyEvent{key, down, event.repeat != 0});
}

// SDL repeats each touch as a mouse event too; the touch alone counts.
void postMouseMotion(std::optional<glm::vec2>& lastMouse, const SDL_MouseMotionEvent& event, Resolution pixels) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  // SDL's y grows downwards, so a move up by 3 arrives as -3 and is posted as +3.
  moveMouseTo(lastMouse, screenPoint(event.x, event.y, pixels),
              {static_cast<float>(event.xrel), -static_cast<float>(event.yrel)});
}

void postMouseButton(std::optional<glm::vec2>& lastMouse, const SDL_MouseButtonEvent& event, Resolution pixels) {
  const Key key = buttonKey(event.button);
  if (event.which == SDL_TOUCH_MOUSEID || key == Key::None) return;
  // A click where the pointer was not yet seen, such as the first after the window came up, lands there.
  const glm::vec2 at = screenPoint(event.x, event.y, pixels);
  // The move goes out before the press, so that the press finds the pointer in its new place. Its
  // delta is zero, as the player did not drag. An empty `lastMouse` differs from every point, so
  // the first click posts a move too. In relative mode the pointer has no place of its own to
  // correct.
  if (!SDL_GetRelativeMouseMode() && lastMouse != at) moveMouseTo(lastMouse, at, {});
  post(KeyEvent{key, event.type == SDL_MOUSEBUTTONDOWN});
}

void postMouseWheel(const SDL_MouseWheelEvent& event) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  // With a flipped wheel SDL reports the opposite sign, which is undone here. `preciseY` keeps the
  // fractions of a smooth wheel.
  post(MouseWheelEvent{event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.preciseY : event.preciseY});
}

void postTouch(const SDL_TouchFingerEvent& event, Resolution pixels) {
  const auto kind = event.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                    : event.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                                 : TouchEvent::Kind::Move;
  // Fingers come as shares of the window from 0 to 1, with y from the top: 0.25 in a window 800
  // high becomes 600.
  const glm::vec2 at{event.x * pixels.width, (1 - event.y) * pixels.height};
  post(TouchEvent{kind, event.fingerId, at});
}

}  // namespace

void GameWindow::handleEvents(Application& game) {
  const Application::Scope scope(game);
  Parts& parts = *parts_;
  // Forgetting the mouse makes the first click after the return post its place first. Minimising
  // can raise both window events, so this may run twice in one drain.
  const auto leaveFocus = [&] {
    parts.mouse.reset();
    post(FocusLostEvent{});
    game.suspend();
  };

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
      // Quitting does not leave the loop: events still queued behind it are handled too.
      case SDL_APP_TERMINATING: game.quit(); break;
      case SDL_APP_WILLENTERBACKGROUND: leaveFocus(); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          leaveFocus();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          rememberMode(size(), isFullScreen());
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: postKey(event.key); break;
      case SDL_TEXTINPUT: post(TextEvent{event.text.text}); break;
      case SDL_MOUSEMOTION: postMouseMotion(parts.mouse, event.motion, size()); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: postMouseButton(parts.mouse, event.button, size()); break;
      case SDL_MOUSEWHEEL: postMouseWheel(event.wheel); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: postTouch(event.tfinger, size()); break;
      default: break;  // Among them the IME's compositions: only finished text counts.
    }
  }
  applyWishes();
}

// Calls SDL only where a wish differs from the record in the window's parts, then copies the
// wishes into it. A cursor lock newly asked for makes one call now and none the next time; without
// the copy, each call of `handleEvents` would repeat it.
void GameWindow::applyWishes() {
  const InputWishes& wanted = input().wishes();
  InputWishes& applied = parts_->wishes;
  if (wanted.cursorLocked != applied.cursorLocked) SDL_SetRelativeMouseMode(wanted.cursorLocked ? SDL_TRUE : SDL_FALSE);
  if (wanted.cursorVisible != applied.cursorVisible) SDL_ShowCursor(wanted.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
  if (wanted.typing != applied.typing) wanted.typing ? SDL_StartTextInput() : SDL_StopTextInput();
  applied = wanted;
}

}  // namespace kelvard
