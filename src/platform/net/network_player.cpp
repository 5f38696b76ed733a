/*
 * Gives player handles their shared record: copies point to the same one, so a change shows in all
 * of them. Empty handles fall back on a common record marked as left. As a call argument, a player
 * travels as a number and is looked up on arrival.
 */
#include "platform/net/network_player.h"

#include "platform/net/network_session.h"
#include "platform/scene/log.h"
#include "platform/scene/static.h"

namespace kelvard {

NetworkPlayer::Record& NetworkPlayer::record() const {
  static Static<Record> nobody{Record{.hasLeft = true}};
  return record_ ? *record_ : *nobody;
}

PlayerProperties& NetworkPlayer::properties() const { return record().properties; }

bool NetworkPlayer::isLocal() const { return *this == network().localPlayer(); }

bool NetworkPlayer::isMasterClient() const { return record_ && *this == network().masterClient(); }

std::string NetworkPlayer::toText() const {
  const std::string name = nickName().empty() ? fmt::format("#{:02}", actorNumber()) : "'" + nickName() + "'";
  return name + (isInactive() ? " (inactive)" : " ") + (isMasterClient() ? "(master)" : "");
}

Value ValueForm<NetworkPlayer>::pack(const NetworkPlayer& player) {
  return player ? Value(PlayerNumber{player.actorNumber()}) : Value();
}

// None becomes an empty handle, while nullopt means that the value is no player at all.
std::optional<NetworkPlayer> ValueForm<NetworkPlayer>::unpack(const Value& value) {
  if (const auto* player = value.exactly<PlayerNumber>()) return network().playerOrLeaver(player->number);
  return value.isNone() ? std::optional(NetworkPlayer()) : std::nullopt;
}

}  // namespace kelvard
