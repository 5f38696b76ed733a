#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

/// Marks the root of a map's zones: child i is zone i, and child 0 is where the match starts.
class TopInHierarchy final : public Component {
 public:
  static inline Static<Ref<TopInHierarchy>> instance;

  static void describe(Type<TopInHierarchy>&) {}

 private:
  void onWake() override { instance = this; }
};

/// "SpClearArea", "SpClearZoneObject" and "SpClearZoneTime" lead the player through the zones one after another.
bool isZoneMode(const std::string& gameMode);

}  // namespace kelvard
