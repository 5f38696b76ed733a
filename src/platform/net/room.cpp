/*
 * Sends changes of the room's visibility and openness, showing them here without waiting for an
 * answer.
 */
#include "platform/net/room.h"

#include "platform/net/network_session.h"
#include "platform/net/room_link.h"

namespace kelvard {

bool RoomInfo::needsPassword() const { return !properties.getString(wire::kPasswordKey).empty(); }

void Room::setAccess(bool visible, bool open) {
  // For anyone but the master a flag can only go up: asking for false on a visible room leaves
  // true.
  if (!network().isMasterClient()) {
    visible |= isVisible_;
    open |= isOpen_;
  }
  if (!network().inRoom() || (visible == isVisible_ && open == isOpen_)) return;
  isVisible_ = visible;
  isOpen_ = open;
  roomLink().send(wire::RoomAccess{isVisible_, isOpen_});
}

}  // namespace kelvard
