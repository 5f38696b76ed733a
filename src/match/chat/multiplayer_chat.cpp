/*
 * Runs the room's text chat from key press to displayed line. onFrame watches the input field's
 * focus: Return opens the field, and losing focus sends its text through SendChat as a remote
 * call. On the receiving side SendChatMessage works out the sender's label and AddMessage appends
 * the coloured line. The focus state of the previous frame, kept in wasSelectedLastFrame, ties the
 * frames together.
 */
#include "match/chat/multiplayer_chat.h"

#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/line_list.h"
#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "platform/ui/markup.h"
#include "platform/ui/rectangle.h"
#include "platform/ui/text.h"

namespace kelvard {

void MultiplayerChat::describe(Type<MultiplayerChat>& type) {
  type.field("chatScrollRect", &MultiplayerChat::chatScrollRect)
      .field("chatInputField", &MultiplayerChat::chatInputField)
      .field("chatMessageTemplate", &MultiplayerChat::chatMessageTemplate);
  type.method("Open", &MultiplayerChat::Open);
  // SendChat calls by this same name, so the two must stay in step.
  type.remoteCall(calls::SendChatMessage, &MultiplayerChat::SendChatMessage, Caller::Anyone);
}

bool MultiplayerChat::isTyping() const { return chatInputField && chatInputField->isFocused(); }

void MultiplayerChat::Open() {
  // Does nothing while the field has focus, so a second press of the chat button leaves the typing
  // undisturbed.
  if (!chatInputField || isTyping()) return;
  chatInputField->object().setActive(true);
  chatInputField->activate();
}

void MultiplayerChat::onFrame() {
  if (!chatInputField) return;
  const bool typing = isTyping();
  if (!typing && !wasSelectedLastFrame && TouchInput::wasPressed(Key::Return)) {
    Open();
    wasSelectedLastFrame = false;  // the Return that opened it must not close it
    return;
  }
  // Only the loss of focus is tested, so leaving the field in another way than by Return sends the
  // text too. An empty field sends nothing but is still hidden.
  if (wasSelectedLastFrame && !typing) {
    SendChat(RemoteCallTarget::All);
    chatInputField->deactivate();
    chatInputField->object().setActive(false);
  }
  wasSelectedLastFrame = isTyping();
}

void MultiplayerChat::SendChat(RemoteCallTarget target) {
  if (!chatInputField || chatInputField->text().empty()) return;
  const Value& team = network().playerProperties()[key::TeamName];
  // A team property that is not a string travels as an empty Value, which the receiver turns into
  // an empty name.
  view().call(calls::SendChatMessage, target, " " + chatInputField->text(),
              team.exactly<std::string>() ? team : Value());
  chatInputField->setText("");
}

void MultiplayerChat::SendChatMessage(std::string text, Value teamName) {
  // The name comes from the network's record of the call, not from an argument. A sender whose
  // text is P1 shows as "  P1: ".
  const NetworkPlayer sender = network().currentCall().sender;
  const std::string label = sender ? sender.toText() : std::string();
  AddMessage("  " + label + ": ", text, teamName.valueOr(std::string()));
}

void MultiplayerChat::AddMessage(const std::string& name, const std::string& text, const std::string& teamName) {
  if (!chatScrollRect || !chatMessageTemplate) return;
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // With a director, each name that isTeamOne turns down gets the second team's colour; with none,
  // the name is white.
  const Color color = rmm && rmm->isTeamOne(teamName) ? Color(rmm->team_1_Color)
                      : rmm                           ? Color(rmm->team_2_Color)
                                                      : kWhite;
  // What players typed, nick names included, is never read as tags.
  appendLine(
      *chatScrollRect, *chatMessageTemplate,
      fmt::format("<color=#{}>{}</color><color=white>{}</color>", color.hex(), escapeTags(name), escapeTags(text)));
}

}  // namespace kelvard
