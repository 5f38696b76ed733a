#pragma once

#include "platform/net/network_component.h"
#include "platform/scene/type.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"

namespace kelvard {

/// A row of the room list; it joins its room once the version, password and room checks pass.
class MatchSpot final : public NetworkComponent, public PointerListener {
 public:
  RoomInfo room;
  Ref<Text> MatchName, MapName, Players;
  Ref<SceneObject> lockSprite;
  /// Holds the password field; shown on the first press of a locked room.
  Ref<SceneObject> PassObject;
  Ref<Text> PasswordAdvice;
  Ref<InputField> PasswordInput;
  ThemeColor HoverColor;

  void Feed(const RoomInfo& entry);
  void JoinMatch();

  static void describe(Type<MatchSpot>& type);

 private:
  void onWake() override;
  void afterFrame() override;
  void onPointerEnter(const PointerEvent&) override;
  void onPointerExit(const PointerEvent&) override;
  void onJoinRoomFailed(RoomRefusal reason) override;
  void onLeftRoom() override { asked_ = false; }

  Color ownColor_;
  /// This row asked to join.
  bool asked_ = false;
};

}  // namespace kelvard
