#pragma once

#include "platform/scene/component.h"

namespace kelvard {

/// The splash screen's clock: it opens the main menu after a moment.
class LOADING final : public Component {
 private:
  void onFirstFrame() override { start(openMainMenu()); }
  TimedSequence openMainMenu();
};

}  // namespace kelvard
