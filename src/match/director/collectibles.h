#pragma once

#include <string_view>

#include "platform/scene/objects.h"
#include "platform/ui/text.h"

// What the room's and the offline hunts for hidden objects share.

namespace kelvard {

/// The tag of an object to be found, which the player looks at to pick it up.
inline constexpr std::string_view kPickUpTag = "PickUpObject";

/// Takes a found object out of the world: it can no longer be seen, hit or found, plays its sound, and is gone a
/// second after the sound ends.
void takeAwayFound(const Ref<SceneObject>& item);

/// Shows or hides the look-at prompt, and the button that it sits on, which a touch presses as E.
void showLookAtPrompt(const Ref<Text>& prompt, bool shown);

}  // namespace kelvard
