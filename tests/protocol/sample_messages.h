/*
 * Supplies the codec tests with input: a list of values of each kind, sample messages for both
 * directions, and a function that damages encoded bytes. The tests take the samples in turn,
 * encode them, damage the bytes and decode the result. They also compare the number of samples
 * with the number of message kinds, so a new kind needs a sample here.
 */
#pragma once

#include <random>

#include "protocol/codec.h"

namespace kelvard::wire {

inline Data everyKindOfValue() {
  return {Datum(),
          Unchanged{},
          true,
          INT32_MIN,
          1.5f,
          1e300,
          std::string("text"),
          Float2{1, 2},
          Float3{1, 2, 3},
          Rotation{},
          CoarseRotation{{-32767, 0, 1, 32767}},
          Rgba{{0, 0.5f, 1, 1}},
          PlayerRef{7},
          Data{1, Datum(Data{2, 3})},
          Properties{{"key", 4}}};
}

/// One of each kind, as player 2 of the room "arena" could send them.
inline std::vector<ClientMessage> sampleRequests() {
  // Index 12 is PlayerRef{7}, so a value put in before it in everyKindOfValue() changes what this
  // property holds.
  const Properties properties{{"Kills", 3}, {"all", everyKindOfValue()[12]}};
  return {Hello{kProtocolVersion, "eu", "1.0"},
          Ping{12.5},
          WatchLobby{},
          SetProfile{"ann", properties},
          CreateRoom{"other", 4, {}, properties, {"Kills"}},
          JoinRoom{"arena", "secret"},
          LeaveRoom{},
          RoomAccess{},
          SetRoomProperties{properties},
          AddToCounter{"Kills", INT32_MAX},
          EnterMatch{1, "Map"},
          CreateObject{20'001, "Crate", {1, 2, 3}, {}, false, true},
          DestroyObject{20'001},
          ChangeOwner{20'001, 1},
          Call{20'001, "Hit", everyKindOfValue(), RemoteCallTarget::AllBuffered},
          Stream{20'001, StreamKind::Reliable, {1, std::string("walk"), Float3{}}}};
}

inline std::vector<ServerMessage> sampleNews() {
  const Properties properties{{"Kills", 3}};
  return {Welcome{1, 2},
          Pong{1, 2},
          LobbyState{{{"arena", 1, 4, true, properties}}, 1, 1, 2},
          RoomRefused{RoomRefusal::Full},
          RoomJoined{"arena", 4, {}, properties, 5, 0, {{1, 1, "ann", properties}, {2, 2, "bob"}}},
          RoomLeft{},
          PlayerJoined{{3, 3, "cy", properties}},
          PlayerLeft{3},
          PlayerChanged{1, {"anne", properties}},
          RoomAccess{},
          RoomChanged{2, properties},
          MasterMatch{{1, "Map"}},
          EnterMatch{1, "Map"},
          ObjectCreated{{10'001, "Crate"}, 1},
          DestroyObject{10'001},
          ChangeOwner{10'001, 2},
          Called{10'001, "Hit", everyKindOfValue(), 1, true, true},
          Stream{10'001, StreamKind::Unreliable, everyKindOfValue()}};
}

/// Up to three bytes changed, put in or taken out, or the end cut off.
inline Bytes mutated(Bytes bytes, std::mt19937& random) {
  // One time in four there are no edits and the sample passes through intact. Stopping at one byte
  // keeps the remainder below from dividing by zero, even after a cut at the first byte has
  // emptied the message.
  for (unsigned edits = random() % 4; edits > 0 && bytes.size() > 1; --edits) {
    const auto place = bytes.begin() + random() % bytes.size();
    const auto byte = static_cast<uint8_t>(random());
    // Of ten draws, four flip a bit, three replace the byte, and one each inserts, erases or cuts.
    // Exactly one branch runs for each edit, so place is not used again after an insertion or
    // erasure has made it invalid.
    const unsigned kind = random() % 10;
    // The remainder binds before the shift, which keeps the flipped bit between 0 and 7.
    if (kind < 4) *place ^= static_cast<uint8_t>(1 << byte % 8);
    if (kind >= 4 && kind < 7) *place = byte;
    if (kind == 7) bytes.insert(place, byte);
    if (kind == 8) bytes.erase(place);
    if (kind == 9) bytes.erase(place, bytes.end());
  }
  // Mostly with a length that is true again, or few would get beyond that check.
  if (!bytes.empty() && bytes.size() < 128 && random() % 4 > 0) bytes[0] = static_cast<uint8_t>(bytes.size() - 1);
  return bytes;
}

}  // namespace kelvard::wire
