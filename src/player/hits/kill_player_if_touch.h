#pragma once

#include "platform/scene/component.h"
#include "platform/scene/type.h"

namespace kelvard {

/// Marks a solid that kills a player body on touch, such as deep water or a drop out of the world. Only its presence
/// on the touched collider's object counts; the player's motor asks for it.
class KillPlayerIfTouch final : public Component {
 public:
  /// It has no settings.
  static void describe(Type<KillPlayerIfTouch>&) {}
};

}  // namespace kelvard
