/*
 * Keeps the values that players and the room carry by key, and shows a local write before the
 * server has answered it. A player's write goes straight into the one table. A room write is sent,
 * queued and shown on top, and each confirmed change rebuilds the shown table from the server's
 * values plus the writes still queued.
 */
#include "platform/net/properties.h"

#include "platform/net/network_session.h"
#include "platform/net/room_link.h"
#include "platform/net/wire_values.h"

namespace kelvard {
namespace {

void merge(Value::Map& values, const Value::Map& changes) {
  for (const auto& [key, value] : changes) {
    if (value.isNone()) {
      values.erase(key);
    } else {
      values[key] = value;
    }
  }
}

}  // namespace

const Value& PropertyTable::operator[](std::string_view key) const {
  static const Value kNone;
  const auto found = values_.find(key);
  return found == values_.end() ? kNone : found->second;
}

const std::string& PropertyTable::getString(std::string_view key) const {
  static const std::string kEmpty;
  const auto* text = (*this)[key].exactly<std::string>();
  return text ? *text : kEmpty;
}

void PropertyTable::apply(const Value::Map& changes) { merge(values_, changes); }

void PlayerProperties::set(const Value::Map& changes) {
  if (this != &network().localPlayer().properties())
    throw std::logic_error("a player writes only their own properties");
  // The merge is tried on a copy, because the limit applies to the whole table and not to the
  // changes; a throw then leaves the table as it was and sends nothing.
  Value::Map changed = values_;
  merge(changed, changes);
  if (!wire::fitsLimits(toWire(changed))) throw std::length_error("the player's properties are too large");
  roomLink().send(wire::SetProfile{.changes = toWire(changes)});
  values_ = std::move(changed);
  if (network().inRoom()) network().announcePlayerChange(network().localPlayer(), changes);
}

void RoomProperties::set(const Value::Map& changes) {
  if (!network().inRoom()) return;
  roomLink().send(wire::SetRoomProperties{toWire(changes)});
  show(unanswered_.emplace_back(changes));
}

void RoomProperties::add(std::string_view key, int amount) {
  if (!network().inRoom()) return;
  roomLink().send(wire::AddToCounter{std::string(key), amount});
  show(unanswered_.emplace_back(Value::Map{{std::string(key), amount}}, true));
}

void RoomProperties::confirm(const Value::Map& changes, bool isOwn) {
  merge(confirmed_, changes);
  if (isOwn && !unanswered_.empty()) unanswered_.pop_front();
  // Starting again from the confirmed values keeps adds from counting twice. With 5 confirmed and
  // adds of 1 and 2 queued, 8 shows; the first answer confirms 6, and replaying the 2 gives 8
  // again.
  values_ = confirmed_;
  for (const Write& write : unanswered_) show(write);
}

void RoomProperties::show(const Write& write) {
  if (!write.adds) return apply(write.changes);
  for (const auto& [key, amount] : write.changes) {
    values_[key] = wire::raised(toWire((*this)[key]), amount.valueOr(0));
  }
}

}  // namespace kelvard
