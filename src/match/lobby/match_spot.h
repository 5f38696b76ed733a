#pragma once

#include "platform/net/room.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"

namespace kelvard {

/// A row of the room list; it joins its room once the version, password and room checks pass.
class MatchSpot final : public Component, public PointerListener {
 public:
  RoomInfo room;
  Ref<Text> MatchName, MapName, Players;
  Ref<SceneObject> lockSprite;
  /// Holds the password field; shown on the first press of a locked room.
  Ref<SceneObject> PassObject;
  Ref<Text> PasswordAdvice;
  Ref<InputField> PasswordInput;
  Color HoverColor;

  void Feed(const RoomInfo& entry);
  void JoinMatch();

  static void describe(Type<MatchSpot>& type);

 private:
  void onWake() override;
  void afterFrame() override;
  void onPointerEnter(const PointerEvent&) override;
  void onPointerExit(const PointerEvent&) override;

  Color ownColor_;
};

}  // namespace kelvard
