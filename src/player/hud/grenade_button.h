#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

/// The on-screen grenade button: a press throws one at once, and its child text shows how many the local player has
/// left.
class CrossplatformNadeButtons final : public Component {
 public:
  static inline Static<Ref<CrossplatformNadeButtons>> Instance;

  static void describe(Type<CrossplatformNadeButtons>& type);
  void Throw();

 private:
  void onWake() override { Instance = this; }
  void onFrame() override;
};

}  // namespace kelvard
