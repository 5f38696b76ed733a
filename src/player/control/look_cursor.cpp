#include "player/control/look_cursor.h"

#include "core/game_data/game_resources.h"
#include "platform/input/touch_input.h"
#include "platform/scene/type.h"

namespace kelvard {

void LookCursor::describe(Type<LookCursor>& /*type*/) {}

void LookCursor::onFrame() {
  if (TouchInput::wasPressed(Key::Tab)) hold(!TouchInput::isCursorLocked());
}

void LookCursor::hold(bool held) {
  // The game data keeps the lock's setting for the match screens that read it; without it, the input alone.
  if (const Ref<GameResources> resources = GameResources::instance) return resources->setCursorLocked(held);
  TouchInput::setCursorLocked(held);
  TouchInput::setCursorVisible(!held);
}

}  // namespace kelvard
