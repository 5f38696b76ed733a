/*
 * Plays whole sessions through Party: lobby and rooms, shared properties, network time, a change
 * of master, and scene reloads. The tests switch the current client with as() and let frames pass
 * before they look at what another client has received, since news takes time to travel. Two
 * further fixtures replace the simulated services, one with a transport that feeds the client
 * damaged packets and one with a server process reached over real sockets.
 */
#include <csignal>

#include "local_services/server_process.h"
#include "platform/net/party.h"
#include "platform/net/room_transport.h"
#include "platform/scene/scenes.h"
#include "protocol/sample_messages.h"

namespace kelvard {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Session = Party;

// Follows one room through hiding, listing, a wrong and a right password, leaving and a stopped
// service. The two diaries at the end check the order of the callbacks as well as their number.
TEST_F(Session, GoesFromTheLobbyIntoALockedRoomAndBack) {
  const int ann = launch("ann");
  network().createRoom("arena", {.maxPlayers = 4,
                                 .isVisible = false,
                                 .properties = {{"Password", "secret"}, {"Map", "Dunes"}, {"Unlisted", 1}},
                                 .listedProperties = {"Password", "Map"}});
  // The declarators run in order, so cy is client 1 and bob client 2, and bob is current
  // afterwards. In the room bob is still player 2, because cy never joins.
  const int other = launch("cy", "2.0"), bob = launch("bob");
  runFor(1);
  EXPECT_TRUE(network().roomList().empty());
  as(ann);
  network().room().setVisible(true);
  runFor(1);
  as(other);
  // The room is visible by now, but cy connected with version "2.0" and ann with "1.0", and rooms
  // are counted per version.
  EXPECT_EQ(network().roomCount(), 0);

  as(bob);
  const RoomInfo listed = network().roomList().at(0);
  // The lobby learns that there is a password but not what it is, and "Unlisted" does not show
  // until bob has joined.
  EXPECT_EQ(listed.properties.all(), (Value::Map{{"Password", "*"}, {"Map", "Dunes"}}));
  // One player in the one room, and two online: ann and bob, without cy.
  EXPECT_EQ(std::tuple(listed.playerCount, network().playersInRooms(), network().playersOnline()), std::tuple(1, 1, 2));
  network().joinRoom("arena", "guess");
  runFor(0.5);
  network().joinRoom("arena", "secret");
  runFor(1);
  network().playerProperties().set("Kills", 3);
  EXPECT_EQ(network().roomProperties().getInt("Unlisted"), 1);
  runFor(0.5);
  as(ann);
  EXPECT_EQ(network().player(2).properties().getInt("Kills"), 3);
  // A player's properties can be written by that player alone; anyone else's copy is for reading.
  EXPECT_THROW(network().player(2).properties().set("Kills", 0), std::logic_error);

  as(bob);
  network().leaveRoom();
  runFor(0.5);
  services_.stop();
  runFor(0.5);
  // Connecting while the services are stopped fails with another cause than losing a connection:
  // bob's diary ends with 2 and then 1, ann's with 2 only.
  network().connect("eu", "1.0");
  runFor(6);
  EXPECT_THAT(diary(), ElementsAre("connected", "lobby", "refused 4", "joined", "left", "lobby", "disconnected 2",
                                   "disconnected 1"));
  as(ann);
  EXPECT_THAT(diary(), ElementsAre("connected", "lobby", "created", "joined", "+bob", "-bob", "disconnected 2"));
}

TEST_F(Session, CrossingWritesShowAtOnceAndEndTheSameEverywhere) {
  services_.setConditions(kBadNetwork);
  const std::array everybody{enter("ann"), enter("bob"), enter("cy")};
  // Rounds are 0.05 s apart and the delay is 0.1 s, so each client writes before it has seen the
  // others' last writes. A write must still show at once to its writer.
  for (int round = 0; round < 20; ++round) {
    for (const int client : everybody) {
      as(client);
      RoomProperties& properties = network().roomProperties();
      const int before = properties.getInt("Score");
      properties.add("Score");
      properties.set("Last", client);
      EXPECT_EQ(std::pair(properties.getInt("Score"), properties.getInt("Last")), std::pair(before + 1, client));
    }
    runFor(0.05);
  }
  runFor(3);
  const Value::Map settled = network().roomProperties().all();
  // 20 rounds of 3 clients make 60: add() has to travel as an increment, because crossing absolute
  // values would overwrite each other. "Last" may settle on any client, as long as it is the same
  // everywhere.
  EXPECT_EQ(settled.at("Score"), Value(60));
  for (const int client : everybody) {
    as(client);
    EXPECT_EQ(network().roomProperties().all(), settled);
  }
}

TEST_F(Session, NetworkTimeAgreesAndNeverRunsBackwards) {
  services_.setConditions(kBadNetwork);
  runFor(500);
  const std::array everybody{enter("ann"), enter("bob"), enter("cy")};
  std::array<double, 3> times{};
  // Each round runs one frame of 1/60 s, so 3600 rounds cover a minute. The loop ends at the first
  // failure instead of repeating it.
  for (int frame = 0; frame < 60 * 60 && !HasFailure(); ++frame) {
    runFor(0.01);
    for (const int client : everybody) {
      as(client);
      // exchange() stores the new reading and hands back the one from the round before, which
      // starts at 0.
      EXPECT_GE(network().time(), std::exchange(times[client], network().time()));
    }
    EXPECT_LT(std::ranges::max(times) - std::ranges::min(times), 0.05) << "in frame " << frame;
  }
  EXPECT_NEAR(network().time(), 1065, 5);
  // The range of 180 to 260 ms has room for two trips of 0.1 s plus jitter.
  EXPECT_NEAR(network().ping(), 220, 40);
}

TEST_F(Session, TheMasterRoleAndRoomObjectsPassOnWhenTheMasterVanishes) {
  services_.setConditions(kBadNetwork);
  const int ann = enter("ann");
  // The body is ann's own and must disappear with her. The car belongs to the room, so it must
  // outlive her even though she asked to own it.
  const int body = create("Body");
  const int car = network().instantiateRoomObject("Car", Vec3())->get<NetworkView>()->viewId;
  NetworkView::find(car)->requestOwnership();
  const int bob = enter("bob"), cy = enter("cy");
  // cy is current here and is not the master, so no object is made.
  EXPECT_FALSE(network().instantiateRoomObject("Car", Vec3()));
  crash(ann);
  // A crashed client says no goodbye, so the others need time until the services give up on it.
  runFor(12);

  as(bob);
  EXPECT_TRUE(network().isMasterClient() && probe(car).isMine() && probe(kFirstView).isMine());
  // Only what the owner writes is streamed, so the label reaching cy shows that bob's ownership is
  // real and not just his own view of it.
  probe(car).label = "bob drives";
  runFor(2);
  as(cy);
  EXPECT_THAT(diary(), testing::IsSupersetOf({"-ann", "master bob"}));
  EXPECT_FALSE(NetworkView::find(body));
  EXPECT_EQ(probe(car).label, "bob drives");
}

TEST_F(Session, EverybodyGetsAllOfTheNewMatchWhoeverReloadsFirst) {
  services_.setConditions(kBadNetwork);
  std::array order{enter("ann"), enter("bob"), enter("cy")};
  // The order starts sorted as 0, 1, 2, so the loop goes through all six orders before
  // next_permutation finds no further one.
  do {
    std::vector<int> bodies;
    for (const int client : order) {
      as(client);
      // This call and the enemy belong to the old match. The second and third clients send them
      // after the first has already reloaded, and still no -1 and no enemy may turn up in the new
      // match.
      probe(kFirstView).view().call("Note", RemoteCallTarget::AllBuffered, -1);
      create("Enemy");
      scenes().load("Map");
      runFor(0.01);
      bodies.push_back(create("Body"));
      probe(kFirstView).view().call("Note", RemoteCallTarget::AllBuffered, client);
      runFor(0.3);
    }
    runFor(3);
    for (const int client : order) {
      as(client);
      EXPECT_THAT(probe(kFirstView).numbers, testing::UnorderedElementsAre(0, 1, 2));
      // One probe from the map plus three bodies make 4. The map's second probe sits on an
      // inactive object and is not counted.
      EXPECT_EQ(findAll<Probe>().size(), 1 + bodies.size());
      for (const int body : bodies) EXPECT_TRUE(NetworkView::find(body));
    }
  } while (std::ranges::next_permutation(order).found);
}

TEST_F(Session, AClientThatMissedTheRestartCatchesUp) {
  const int ann = enter("ann"), bob = enter("bob");
  as(ann);
  scenes().load("Map");
  runFor(0.1);
  const int body = create("Body");
  as(bob);
  // bob never loads the map himself. After 7 s he is still in the old match, and within 2 s more
  // he has been brought into the new one.
  runFor(7);
  EXPECT_FALSE(NetworkView::find(body));
  runFor(2);
  EXPECT_TRUE(NetworkView::find(body));
}

/// Stands for a server that says whatever it likes.
struct Ventriloquist final : RoomTransport {
  void open(const std::string&) override {}
  void close() override {}
  State poll(const std::function<void(ByteView)>& receive) override {
    // exchange() empties the list before delivery, so each packet is received once.
    for (const Bytes& packet : std::exchange(packets, {})) receive(packet);
    return State::Open;
  }
  void send(ByteView, Delivery) override {}
  void flush() override {}
  double now() const override { return 0; }

  std::vector<Bytes> packets;
};

// Has no expectations of its own: it passes if no packet crashes the client or makes an exception
// escape from a frame.
TEST(HostileServer, MutatedNewsNeverFaultsTheClient) {
  const auto server = std::make_shared<Ventriloquist>();
  TestWorld world({.registry = registryOf<Probe>(),
                   .files = {{"templates/Crate.yaml", "components: {NetworkView: {}, Probe: {}}"}},
                   .devices = {.transport = server}});
  const std::vector<wire::ServerMessage> samples = wire::sampleNews();
  // The fixed seed gives the same mutations in each run, so a failure can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 1500; ++round) {
    network().connect("eu", "1.0");
    server->packets = {wire::encodeNews(wire::Welcome{})};
    world.runFrames(1);
    network().joinRoom("arena");
    // Two undamaged samples answer the join first, so the order of sampleNews() matters here.
    server->packets = {wire::encodeNews(samples[4]), wire::encodeNews(samples[13])};
    // A damaged packet may end the connection. The next round then connects afresh, and assigning
    // the packets drops any that were left over.
    for (int frame = 0; frame < 30 && network().isConnected(); ++frame) {
      server->packets.push_back(wire::mutated(wire::encodeNews(samples[random() % samples.size()]), random));
      world.runFrames(1);
    }
  }
}

struct RunningServer {
  // Declared before the server, so the folder exists when the process starts and is removed only
  // after it.
  TemporaryFolder folder;
  ServerProcess server{folder.path()};
};

// RunningServer has to be the first base: Party's constructor reads the server's address, and the
// clients are gone before the server is.
class RealSockets : protected RunningServer, public Party {
 protected:
  RealSockets() : Party(server.roomAddress()) {}
};

TEST_F(RealSockets, TwoClientsExchangeCallsAndStreams) {
  const int ann = enter("ann");
  const int body = create("Body");
  probe(body).label = "walking";
  probe(body).place = {4, 5, 6};
  enter("bob");
  // bob entered after the pose was set, so he must receive the current state and not only later
  // changes.
  runUntil([&] { return NetworkView::find(body) && probe(body).place == Vec3(4, 5, 6); });
  EXPECT_EQ(probe(body).label, "walking");
  probe(body).view().call("Note", RemoteCallTarget::Others, 7);
  as(ann);
  runUntil([&] { return probe(body).numbers == std::vector{7}; });

  // The server must end cleanly on SIGTERM, with exit code 0, and ann must notice the loss.
  EXPECT_EQ(server.stop(SIGTERM), 0);
  runFor(0.5);
  EXPECT_THAT(diary(), Contains("disconnected 2"));
}

}  // namespace
}  // namespace kelvard
