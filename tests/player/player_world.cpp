#include "player_world.h"

namespace kelvard {
namespace {

/// As a window sends it, so that it counts as pressed or released in the next frame.
void send(InputEvent event) { input().post(std::move(event)); }

}  // namespace

void PlayerWorld::hold(Key key) { send(KeyEvent{key, true}); }

void PlayerWorld::letGo(Key key) { send(KeyEvent{key, false}); }

}  // namespace kelvard
