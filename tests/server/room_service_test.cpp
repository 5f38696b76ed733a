/*
 * Drives a RoomService in memory through a fake wire: requests are encoded to bytes and handed to
 * receive, and whatever the service sends is decoded and filed under the connection it went to.
 * Each case builds its own Arena, a full room of three, and lets one player misbehave or ask for
 * something. Time is a plain number that a test moves by hand, so minutes of play take no waiting.
 * Replies are read after a flush, which is also where the checks on silence and backlog show their
 * effect.
 */
#include "server/rooms/room_service.h"

#include <gmock/gmock.h>

#include "protocol/field_writer.h"
#include "protocol/sample_messages.h"

namespace kelvard::wire {
namespace {

using enum RemoteCallTarget;
using testing::HasSubstr;

constexpr int kAnn = 1, kEve = 2, kBob = 3;  // connections, and their numbers in the room
// Object ids tell their owner: Ann, number 1, uses 10'001, and Eve, number 2, creates from 20'001
// on. Eve asking for 10'002 is dropped for using the id of another player.
constexpr int kAnnsBody = 10'001;

/// A room whose master Ann has a body, with the honest Bob and the hostile Eve.
class Arena final : public RoomService::Wire {
 public:
  // The order gives the roles. Ann creates the room, which makes her master and number 1; Eve
  // joins before Bob, so they become 2 and 3, matching their connection numbers. The closing flush
  // and clear take the news of joining out of the way, so a case starts with nothing heard.
  Arena() {
    greet(kAnn);
    // The password is both a property and named among the listed ones, so it has an entry in the
    // lobby, where a later test expects it to read "*".
    say(kAnn, CreateRoom{"arena", 3, {}, {{"Password", std::string("secret")}}, {"Password"}});
    say(kAnn, CreateObject{kAnnsBody, "Body"});
    for (const int guest : {kEve, kBob}) {
      greet(guest);
      say(guest, JoinRoom{"arena", "secret"});
    }
    service.flush(now);
    heard.clear();
  }

  // Forgetting an earlier drop lets a test use the same connection number again, as the refusal
  // test does with 4.
  void greet(int connection, const std::string& version = "1.0") {
    dropped.erase(connection);
    service.connect(connection, "somewhere", now);
    say(connection, Hello{kProtocolVersion, "eu", version});
  }
  void say(int connection, const ClientMessage& message) { service.receive(connection, encodeRequest(message), now); }

  // Flushes first, then picks out one type of message and leaves the rest in place. Nothing is
  // removed, so a second call returns the earlier finds again; clear heard to count only new ones.
  template <class Message>
  std::vector<Message> heardBy(int connection) {
    service.flush(now);
    std::vector<Message> found;
    for (const ServerMessage& message : heard[connection]) {
      if (const auto* match = std::get_if<Message>(&message)) found.push_back(*match);
    }
    return found;
  }

  void expectPlayGoesOn() {
    // Called for its flush alone: it brings out whatever is still queued, so that the clear
    // removes it and the counts of 1 below cover just the two messages sent here.
    heardBy<Called>(kBob);
    heard.clear();
    say(kAnn, Call{kAnnsBody, "StillHere"});
    say(kAnn, Stream{kAnnsBody, StreamKind::Unreliable, {1}});
    EXPECT_EQ(heardBy<Called>(kBob).size(), 1u);
    EXPECT_EQ(heardBy<Stream>(kBob).size(), 1u);
  }

  // A packet may hold several messages. decodeNews moves the view past the one it read, so the
  // loop ends when the packet is used up, and the raw bytes have to be saved before it starts.
  void send(int connection, ByteView packet, Delivery) override {
    everythingSent.append(packet.begin(), packet.end());
    while (!packet.empty()) heard[connection].push_back(decodeNews(packet));
  }
  // Only notes the drop. The service is still free to be called for that connection, so attacks
  // check dropped themselves to know when to stop.
  void close(int connection) override { dropped.insert(connection); }
  size_t backlog(int connection) const override { return connection == kEve ? evesBacklog : 0; }

  double now = 0;
  // Bytes that Eve has yet to read, as the service is told. Raising it is the whole of the "does
  // not read" attack.
  size_t evesBacklog = 0;
  std::map<int, std::vector<ServerMessage>> heard;
  std::set<int> dropped;
  std::string everythingSent;
  std::string log;
  // Declared last, so that the log and the maps its callbacks write to are built before the
  // service and destroyed after it.
  RoomService service{*this, [this](std::string_view line) { log += line; }};
};

/// A call to view 1 whose one argument is these bytes, which the encoder would refuse.
Bytes callWithArgument(const Bytes& argument) {
  // The honest packet starts with a length of one byte and ends with the empty argument and two
  // zero bytes. Cutting one byte in front and three behind leaves the message up to its argument.
  const Bytes honest = encodeRequest(Call{1, "", {Datum()}});
  Bytes body(honest.begin() + 1, honest.end() - 3);
  body.insert(body.end(), argument.begin(), argument.end());
  body.insert(body.end(), {0, 0});
  // The length is written afresh, since the argument may have grown the body far past one byte's
  // worth.
  FieldWriter framed;
  framed.count(body.size());
  framed.bytes.insert(framed.bytes.end(), body.begin(), body.end());
  return framed.bytes;
}

Bytes nestedLists(int depth) {
  Bytes bytes;
  // Each level adds two bytes, the type of a list and a count of 1, around a single empty value.
  // Depth 2 gives list, 1, list, 1, 0, and depth 3000 gives 6001 bytes.
  for (int level = 0; level < depth; ++level) bytes.insert(bytes.end(), {uint8_t(Datum(Data()).index()), 1});
  bytes.push_back(0);
  return bytes;
}

using Attack = std::function<void(Arena&)>;

Attack sending(Bytes bytes) {
  return [=](Arena& arena) { arena.service.receive(kEve, bytes, arena.now); };
}
Attack saying(const ClientMessage& message) { return sending(encodeRequest(message)); }
// Sends Eve's messages at the given spacing in seconds until somebody is dropped, or gives up
// after 100'000. An interval of 0 puts them all in one instant and so meets the rate limit; wider
// spacing stays below it and lets a slower quota be the one that is met.
Attack repeating(double interval, std::function<ClientMessage(int)> message) {
  return [=](Arena& arena) {
    for (int i = 0; i < 100'000 && arena.dropped.empty(); ++i, arena.now += interval) arena.say(kEve, message(i));
  };
}

TEST(RoomService, DropsAnOffenderAndPlaysOn) {
  const std::string filler(1000, 'x');
  const auto floatType = static_cast<uint8_t>(Datum(1.0f).index());
  // Each reason has to appear in the log, which shows that the attack met the check it was written
  // for and not an earlier one. The first packet, for example, promises 9 bytes and brings 2.
  const std::vector<std::pair<const char*, Attack>> attacks = {
      {"cut short", sending({9, 1, 2})},
      {"too large", sending({0xff, 0xff, 0xff, 0x7f})},
      {"unknown type", sending({1, 99})},
      {"nested too deeply", sending(callWithArgument(nestedLists(3000)))},
      {"list is too long", sending(callWithArgument({uint8_t(Datum(Data()).index()), 0xff, 0xff, 0x7f}))},
      {"not finite", sending(callWithArgument({floatType, 0, 0, 0xc0, 0x7f}))},
      {"not finite", sending(callWithArgument({floatType, 0, 0, 0x80, 0xff}))},
      {"greeting comes first, and once", saying(Hello{})},
      {"id of another player", saying(CreateObject{10'002, "Body"})},
      {"id of another player", saying(CreateObject{5, "Body"})},
      {"only the master", saying(CreateObject{.view = 20'001, .roomOwned = true})},
      {"sends too much", repeating(0,
                                   [](int) {
                                     return Call{1, "Spam"};
                                   })},
      {"sends too much", repeating(0.01, [](int i) { return EnterMatch{i % 2}; })},
      {"too many buffered calls", repeating(0.1,
                                            [&](int) {
                                              // Buffered calls are kept for players who join
                                              // later, so these add up at 1000 characters each
                                              // although they arrive slowly.
                                              return Call{1, "Keep", {filler}, AllBuffered};
                                            })},
      {"too many objects", repeating(0.1,
                                     [](int i) {
                                       // A new id each time and no DestroyObject, so the count
                                       // only rises.
                                       return CreateObject{20'001 + i, "Crate"};
                                     })},
      {"properties are too large", repeating(1,
                                             [&](int i) {
                                               // A new key each time adds to the profile; one
                                               // repeated key would just replace its value.
                                               return SetProfile{{}, {{std::to_string(i), filler}}};
                                             })},
      {"too large", repeating(1,
                              [&](int i) -> ClientMessage {
                                if (i == 0) return CreateObject{20'001, "Crate"};
                                // Each packet stays small while the full state behind it grows.
                                // Message 3, for instance, holds two Unchanged marks and one new
                                // filler, yet stands for 3000 characters.
                                Stream growing{20'001, StreamKind::Reliable, Data(i - 1, Unchanged{})};
                                growing.values.push_back(filler);
                                return growing;
                              })},
      {"does not read", [](Arena& arena) { arena.evesBacklog = 1 << 30; }},
  };
  for (const auto& [reason, attack] : attacks) {
    SCOPED_TRACE(reason);
    Arena arena;
    attack(arena);
    // This check has to come first: heardBy flushes, and an attack that only raises the backlog
    // has no effect before that.
    EXPECT_EQ(arena.heardBy<PlayerLeft>(kBob).size(), 1u);
    EXPECT_EQ(arena.dropped, std::set{kEve});
    EXPECT_THAT(arena.log, HasSubstr(reason));
    arena.expectPlayGoesOn();
  }
}

// Unlike the attacks above, these are well-formed requests that Eve may simply not make. They are
// ignored: nobody hears of them and she keeps her connection.
TEST(RoomService, PassesNothingOnThatTheSenderHasNoRightTo) {
  const std::vector<ClientMessage> requests = {
      Stream{kAnnsBody, StreamKind::Reliable, {1}},
      Stream{1, StreamKind::Unreliable, {1}},
      DestroyObject{kAnnsBody},
      DestroyObject{1},
      ChangeOwner{kAnnsBody, kEve},
      ChangeOwner{1, kEve},
      Call{30'001, "OnAViewThatIsNotThere", {}, AllBuffered},
      SetRoomProperties{{{"Password", std::string("mine")}}},
      SetRoomProperties{{{"a", std::string(2048, 'x')}, {"b", std::string(2048, 'x')}}},
      CreateRoom{"second"},
      JoinRoom{"arena", "secret"},
  };
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    Arena arena;
    arena.say(kEve, requests[i]);
    arena.service.flush(0);
    // Reads the list directly and not through heardBy, since a message of whatever type would be a
    // failure here.
    EXPECT_TRUE(arena.heard[kBob].empty());
    EXPECT_TRUE(arena.dropped.empty());
    EXPECT_EQ(arena.service.roomCount(), 1u);
    arena.expectPlayGoesOn();
  }
}

TEST(RoomService, VouchesForTheSenderOfACall) {
  Arena arena;
  arena.say(kEve, Call{kAnnsBody, "Hit"});
  arena.say(kAnn, Call{kAnnsBody, "Hit"});
  const auto calls = arena.heardBy<Called>(kBob);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::tuple(calls[0].sender, calls[0].byMaster, calls[0].byOwner), std::tuple(kEve, false, false));
  // Ann both leads the room and owns the body, so both flags are set for her call to the object
  // that Eve called too. The request has no field for either flag; the service fills them in.
  EXPECT_EQ(std::tuple(calls[1].sender, calls[1].byMaster, calls[1].byOwner), std::tuple(kAnn, true, true));
}

TEST(RoomService, EnforcesTheRulesOfEntryAndKeepsThePassword) {
  Arena arena;
  const auto refusal = [&](const ClientMessage& request, const std::string& version = "1.0") {
    arena.greet(4, version);
    arena.say(4, request);
    // Earlier refusals stay in the list, so the latest one is the answer to this request.
    return arena.heardBy<RoomRefused>(4).back().reason;
  };
  EXPECT_EQ(refusal(CreateRoom{"arena"}), RoomRefusal::NameTaken);
  EXPECT_EQ(refusal(CreateRoom{"huge", 1000}), RoomRefusal::BadRequest);
  // A room made under version 1.0 does not exist for a player of 2.0, even with the right name and
  // password.
  EXPECT_EQ(refusal(JoinRoom{"arena", "secret"}, "2.0"), RoomRefusal::NoSuchRoom);
  EXPECT_EQ(refusal(JoinRoom{"arena", "*"}), RoomRefusal::WrongPassword);
  // Eve is not the master, so her closing changes nothing: the answer is still Full, as the room
  // has its 3 players. Once Ann closes it the answer turns to Closed, so that check comes before
  // the one for room.
  arena.say(kEve, RoomAccess{.isOpen = false});
  EXPECT_EQ(refusal(JoinRoom{"arena", "secret"}), RoomRefusal::Full);
  arena.say(kAnn, RoomAccess{.isOpen = false});
  EXPECT_EQ(refusal(JoinRoom{"arena", "secret"}), RoomRefusal::Closed);

  EXPECT_TRUE(arena.heardBy<LobbyState>(4).back().rooms.at(0).listed.at("Password") == Datum(std::string("*")));
  // Searches the raw bytes sent to every connection since the Arena was built, as everythingSent
  // is not cleared with heard.
  EXPECT_EQ(arena.everythingSent.find("secret"), std::string::npos);
}

TEST(RoomService, DropsAConnectionThatDoesNotGreet) {
  Arena arena;
  for (const int stranger : {4, 5}) arena.service.connect(stranger, "somewhere", 0);
  arena.say(4, JoinRoom{"arena", "secret"});
  // One stranger asked to join without a greeting and the other said nothing. The three players
  // have been silent just as long and stay, because they did greet.
  arena.service.flush(kSilenceSeconds + 1);
  EXPECT_EQ(arena.dropped, (std::set{4, 5}));
}

TEST(RoomService, ALongMatchDoesNotUseUpQuotas) {
  Arena arena;
  // 5000 rounds at 0.1 s make 500 s of play. Bob's buffered calls come to 1.5 million characters
  // in all, so the test passes only if destroying an object also gives back what its calls took
  // from his quota.
  for (int i = 0; i < 5000; ++i, arena.now += 0.1) {
    arena.say(kEve, CreateObject{20'001 + i, "Enemy"});
    arena.say(kBob, Call{20'001 + i, "Hit", {std::string(300, 'x')}, AllBuffered});
    arena.say(kEve, DestroyObject{20'001 + i});
  }
  EXPECT_TRUE(arena.dropped.empty()) << arena.log;
}

TEST(RoomService, OutlivesAStreamOfMutatedRequests) {
  const std::vector<ClientMessage> samples = sampleRequests();
  // The seed is fixed and feeds both the choice of sample and the mutation, so a failing round
  // comes back on the next run.
  std::mt19937 random(11);
  for (int round = 0; round < 3000 && !HasFailure(); ++round) {
    Arena arena;
    arena.say(kEve, CreateObject{20'001, "Crate", {}, {}, false, true});
    // Mutants that still read as valid requests do no harm and the round goes on; it ends with the
    // first one that gets Eve dropped. Steps of 0.2 s keep the pace at five a second.
    while (arena.dropped.empty()) {
      arena.service.receive(kEve, mutated(encodeRequest(samples[random() % samples.size()]), random), arena.now += 0.2);
    }
    EXPECT_EQ(arena.dropped, std::set{kEve});
    arena.expectPlayGoesOn();
  }
}

}  // namespace
}  // namespace kelvard::wire
