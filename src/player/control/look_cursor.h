#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

/// The cursor of a scene that a player walks about in outside a match, where no match screen keeps it: held for
/// looking from the first frame, since the look pad and the mouse turn the view only while it is held, and let go
/// by Tab (the menu button, or Escape) for the scene's own buttons, then held again by the next Tab. It is let go
/// when the scene ends.
class LookCursor final : public Component {
 public:
  static void describe(Type<LookCursor>& type);

 private:
  void onFirstFrame() override { hold(true); }
  void onFrame() override;
  void onDestroy() override { hold(false); }
  static void hold(bool held);
};

}  // namespace kelvard
