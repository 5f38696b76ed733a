#pragma once

#include <optional>
#include <string>

#include "platform/net/network_component.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"

namespace kelvard {

/// The room's text chat: Return opens the field, confirming sends the line to everybody, and each line shows in the
/// sender's team colour.
class MultiplayerChat final : public NetworkComponent {
 public:
  static inline Static<Ref<MultiplayerChat>> SP;

  Ref<ScrollView> chatScrollRect;
  Ref<InputField> chatInputField;
  Ref<SceneObject> chatMessageTemplate;  // one line: a text whose own height is the line's
  bool wasSelectedLastFrame = false;

  static void describe(Type<MultiplayerChat>& type);

  /// Opens the field, as Return does; for the on-screen chat button.
  void Open();
  void SendChat(RemoteCallTarget target);
  void AddMessage(const std::string& name, const std::string& text, const std::string& teamName);
  /// Whether the field takes typing now; the weapons hold their fire meanwhile.
  bool isTyping() const;

 private:
  void onWake() override { SP = this; }
  void onFrame() override;
  void onJoinedRoom() override { setEnabled(true); }
  void onCreatedRoom() override { setEnabled(true); }
  void onLeftRoom() override { setEnabled(false); }

  /// The team is none for a sender who has no "TeamName".
  void SendChatMessage(std::string text, Value teamName);
};

}  // namespace kelvard
