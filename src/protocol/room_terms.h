#pragma once

// What game code and the protocol both speak of.

namespace kelvard {

enum class RemoteCallTarget {
  All,  // the sender's own receiver runs before the call returns
  Others,
  MasterClient,
  AllBuffered,  // a buffered call also reaches those who join later
  OthersBuffered,
  AllViaServer,  // everybody, the sender too, gets it in the server's order
  AllBufferedViaServer,
};

/// Why a room could not be created or joined.
enum class RoomRefusal { NameTaken, NoSuchRoom, Closed, Full, WrongPassword, BadRequest, ServerFull, NotConnected };

}  // namespace kelvard
