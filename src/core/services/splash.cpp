#include "core/services/splash.h"

#include "platform/scene/scenes.h"

namespace kelvard {

TimedSequence LOADING::openMainMenu() {
  co_await seconds(2.5);
  scenes().load("LOGIN");
}

}  // namespace kelvard
