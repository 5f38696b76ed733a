#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/touch_input.h"

namespace kelvard {

/// Look units for each pixel that the mouse moves.
inline constexpr float kLookPerPixel = 0.1f;

/// The state behind `TouchInput`, as windows, scripts and on-screen controls write it.
class Input {
 public:
  /// It takes effect at the start of the next frame. Out of line: g++ 12 misreads the variant's copy when it is
  /// inlined.
  void post(InputEvent event);
  const InputWishes& wishes() const { return wishes_; }

  /// Works through the posted events. Those for which `takenByInterface` holds do not reach the game.
  void beginFrame(const std::function<bool(const InputEvent&)>& takenByInterface);

  /// A virtual key is down for as long as anything holds it; each `hold` needs its `letGo`.
  void hold(Key key);
  void letGo(Key key);
  /// The on-screen stick, -1..1 on each axis. It holds W, A, S and D as it leans.
  void setStick(Vec2 lean);
  void addLook(Vec2 units) { look_ += units; }
  /// Starting to type lets go of the keyboard's keys.
  void setTyping(bool typing);

  /// The last pointer used was a finger, or the controls are being edited.
  bool showsTouchControls() const { return touchInUse_ || editingControls_; }
  /// Gives what it was before.
  bool setTouchInUse(bool inUse) { return std::exchange(touchInUse_, inUse); }

 private:
  friend class TouchInput;

  struct KeyState {
    int holders = 0;
    bool pressed = false;
    bool released = false;
    bool downOnDevice = false;
    Key alias = Key::None;  // held along with it
  };

  KeyState& state(Key key) { return keys_.at(static_cast<size_t>(key)); }
  void trackPointers(const InputEvent& event);
  void trackTouch(const TouchEvent& event);
  void apply(const InputEvent& event);
  void pressOnDevice(Key key);
  void releaseOnDevice(Key key);
  void releaseDevices();
  static float leanOfKeys(Key negative, Key positive);
  float movement(Axis axis) const;

  std::vector<InputEvent> queue_;
  std::array<KeyState, kKeyCount> keys_{};
  std::vector<Touch> touches_;
  Vec2 stick_{};
  std::bitset<4> heldByStick_;
  Vec2 look_{};
  float wheel_ = 0;
  InputWishes wishes_;
  bool touchInUse_ = false;
  bool editingControls_ = false;
};

Input& input();

}  // namespace kelvard
