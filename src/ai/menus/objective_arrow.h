#pragma once

#include "platform/scene/objects.h"
#include "platform/ui/text.h"

namespace kelvard {

class r_ArrowController;

/// The way to what the player is after: the object to find, or the gate of the next zone once a zone is clear. The
/// arrow controller turns the arrow the way to go from where the player looks; beside it, the distance.
class ObjectiveArrow final : public Component {
 public:
  Ref<r_ArrowController> arrow;
  Ref<Text> distanceText;
  Ref<SceneObject> panel;  // shown while there is somewhere to go

  static void describe(Type<ObjectiveArrow>& type);

 private:
  void onFrame() override;
  Ref<SceneObject> target() const;
};

}  // namespace kelvard
