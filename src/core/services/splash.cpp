/*
 * Waits 2.5 seconds on the splash screen, then loads the main menu.
 */
#include "core/services/splash.h"

#include "core/services/scene_names.h"
#include "platform/scene/scenes.h"

namespace kelvard {

TimedSequence LOADING::openMainMenu() {
  co_await seconds(2.5);
  scenes().load(scene_names::Login);
}

}  // namespace kelvard
