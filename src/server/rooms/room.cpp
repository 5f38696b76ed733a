/*
 * Players share properties and hear of each other here, while what concerns objects goes on to the
 * Match they are in. The front of players_ is the master, so the role passes on by itself when the
 * front leaves; master() needs at least one player. Each player's match.number names the entry of
 * matches_ that holds it, and admit, release and EnterMatch keep the two in step.
 */
#include "server/rooms/room.h"

#include <algorithm>

namespace kelvard::rooms {
namespace {

/// Keeps a full room list within one message.
constexpr size_t kMaxListedBytes = 1024;

// Gives a shared default Datum for a missing key, so callers can test the type without a lookup of
// their own. Otherwise the reference points into the table and lasts no longer than the entry.
const wire::Datum& valueOf(const wire::Properties& properties, std::string_view key) {
  static const wire::Datum kNone;
  const auto found = properties.find(key);
  return found == properties.end() ? kNone : found->second;
}

}  // namespace

bool Room::isAcceptable(const wire::CreateRoom& request) {
  const wire::Datum& password = valueOf(request.properties, wire::kPasswordKey);
  return !request.name.empty() && request.maxPlayers >= 0 && request.maxPlayers <= wire::kMaxRoomPlayers &&
         wire::fitsLimits(request.properties) && (password.as<std::monostate>() || password.as<std::string>());
}

Room::Room(const wire::CreateRoom& request, double now)
    : name_(request.name),
      maxPlayers_(request.maxPlayers > 0 ? request.maxPlayers : wire::kMaxRoomPlayers),
      access_(request.access),
      listedKeys_(request.listedKeys),
      createdAt_(now) {
  wire::applyChanges(properties_, request.properties);
  // Read before the next line puts the mark in its place: properties_ is sent to players, while
  // the password itself stays in password_.
  if (const auto* password = valueOf(properties_, wire::kPasswordKey).as<std::string>()) password_ = *password;
  if (!password_.empty()) properties_[std::string(wire::kPasswordKey)] = std::string(wire::kPasswordMark);
}

wire::RoomSummary Room::summary() const {
  wire::RoomSummary summary{name_, playerCount(), maxPlayers_, access_.isOpen};
  size_t size = 0;
  for (const std::string& key : listedKeys_) {
    const auto found = properties_.find(key);
    if (found == properties_.end()) continue;
    size += wire::encodedSize({*found});
    // Stops at the first property that does not fit, even if a later one would: sizes of 400, 500
    // and 200 add up to 1100, so the third and all after it are left out.
    if (size > kMaxListedBytes) break;
    summary.listed.insert(*found);
  }
  return summary;
}

std::optional<RoomRefusal> Room::refusalFor(const std::string& password) const {
  // Numbers are not reused within a room, as view ids and buffered calls are tied to them. A room
  // that has run out of them therefore stays closed.
  if (!access_.isOpen || lastNumber_ >= wire::kLastPlayerNumber) return RoomRefusal::Closed;
  if (!password_.empty() && password != password_) return RoomRefusal::WrongPassword;
  if (playerCount() >= maxPlayers_) return RoomRefusal::Full;
  return {};
}

void Room::admit(Client& client) {
  client.room = this;
  client.profile.number = ++lastNumber_;
  // Must come before push_back, after which the first player would find itself as master and keep
  // the match number of an earlier room.
  client.match = players_.empty() ? wire::EnterMatch{} : master().match;
  tellAll(wire::PlayerJoined{client.profile});
  players_.push_back(&client);

  wire::RoomJoined joined{name_, maxPlayers_, access_, properties_, createdAt_, client.match.number};
  for (const Client* player : players_) joined.players.push_back(player->profile);
  client.tell(std::move(joined));
  client.tell(wire::MasterMatch{client.match});
  // The match comes last, when the client has been told of the players that its objects belong to.
  matches_[client.match.number].admit(client);
}

void Room::release(Client& client) {
  // Asked before the erase, which makes the next player the front.
  const bool wasMaster = &client == &master();
  leaveMatch(client);
  std::erase(players_, &client);
  client.room = nullptr;
  tellAll(wire::PlayerLeft{client.profile.number});
  if (wasMaster && !players_.empty()) tellAll(wire::MasterMatch{master().match});
}

void Room::handle(Client& sender, const wire::SetProfile& change) {
  tellAll(wire::PlayerChanged{sender.profile.number, change}, &sender);
}

void Room::handle(Client& sender, const wire::RoomAccess& wish) {
  const bool mayRestrict = &sender == &master();
  // Others than the master can only open things up: a hidden, open room and a wish for visible and
  // closed give visible and open.
  access_ = mayRestrict ? wish : wire::RoomAccess{access_.isVisible || wish.isVisible, access_.isOpen || wish.isOpen};
  tellAll(access_);
}

/// A write that does not fit is refused and not punished: somebody else may have filled the table.
void Room::handle(Client& sender, const wire::SetRoomProperties& request) {
  wire::Properties changed = properties_;
  wire::applyChanges(changed, request.changes);
  if (request.changes.contains(wire::kPasswordKey) || !wire::fitsLimits(changed)) {
    return sender.tell(wire::RoomChanged{sender.profile.number});
  }
  // Until here only the copy has changed, so a refused write leaves no trace.
  properties_ = std::move(changed);
  tellAll(wire::RoomChanged{sender.profile.number, request.changes});
}

void Room::handle(Client& sender, const wire::AddToCounter& request) {
  // Added up here and not by the clients, so two that each add 1 to 5 arrive at 7 and neither
  // overwrites the other.
  const int sum = wire::raised(valueOf(properties_, request.key), request.amount);
  handle(sender, wire::SetRoomProperties{{{request.key, sum}}});
}

void Room::handle(Client& sender, const wire::EnterMatch& match) {
  if (match.number != sender.match.number) {
    // Finds the old match through sender.match, which is therefore set only afterwards.
    leaveMatch(sender);
    sender.tell(match);
    matches_[match.number].admit(sender);
  }
  sender.match = match;
  if (&sender == &master()) tellAll(wire::MasterMatch{match});
}

void Room::handle(Client& sender, const wire::Call& call) {
  if (call.onlyTo || call.target != RemoteCallTarget::MasterClient) return toMatch(sender, call);
  wire::Call addressed = call;
  // If the master is in another match, the sender's match finds no such member and drops the call.
  addressed.onlyTo = master().profile.number;
  toMatch(sender, addressed);
}

void Room::leaveMatch(Client& client) {
  const auto match = matches_.find(client.match.number);
  match->second.release(client);
  if (match->second.isEmpty()) matches_.erase(match);
}

void Room::tellAll(const wire::ServerMessage& message, const Client* except) {
  const Broadcast encoded(message);
  for (Client* player : players_) {
    if (player != except) player->tell(encoded);
  }
}

}  // namespace kelvard::rooms
