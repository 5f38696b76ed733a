/*
 * Runs several simulated clients in one process and checks that calls, ownership and streamed
 * state reach the right ones. enter() adds a client, makes it the current one and returns its
 * index; as() switches to another, and probe(), network() and roomLink() then act for that client.
 * An assertion thus speaks for the client chosen last, and without the as() before it would read
 * another client's copy. Messages need runFor() to arrive. Indices start at 0 and are one less
 * than the actor numbers. The last case needs no clients and reads a StateStream directly.
 */
#include <numeric>

#include "platform/net/party.h"
#include "platform/net/room_link.h"

namespace kelvard {
namespace {

using enum RemoteCallTarget;
using testing::ElementsAre;
using testing::IsEmpty;
using Views = Party;

TEST_F(Views, EachTargetReachesWhomItNames) {
  const int ann = enter("ann"), cy = enter("cy");
  enter("bob");
  NetworkView& hidden = probe(2).view();
  for (const auto target :
       {All, Others, MasterClient, AllBuffered, OthersBuffered, AllViaServer, AllBufferedViaServer}) {
    // The number sent is the target's own enum value, from 0 for All to 6 for
    // AllBufferedViaServer, so each list below shows which targets reached that client.
    hidden.call("Note", target, static_cast<int>(target));
  }
  hidden.call("Note", network().player(2), "hello", network().masterClient());
  // The sender runs All and AllBuffered at once, whereas 5 and 6 come back to it by way of the
  // server and need time.
  EXPECT_THAT(probe(2).numbers, ElementsAre(0, 3));
  runFor(0.5);
  EXPECT_THAT(probe(2).numbers, ElementsAre(0, 3, 5, 6));
  as(cy);
  EXPECT_THAT(probe(2).numbers, ElementsAre(0, 1, 3, 4, 5, 6));
  EXPECT_THAT(probe(2).texts, ElementsAre("'bob' : hello ann"));
  as(ann);
  probe(2).view().call("Note", MasterClient, 9);
  // Ann entered first and is the master client, so 2 reaches her as well, and her own call to the
  // master runs without a wait.
  EXPECT_THAT(probe(2).numbers, ElementsAre(0, 1, 2, 3, 4, 5, 6, 9));
  EXPECT_THAT(probe(2).texts, IsEmpty());
  enter("late");
  // Someone who joins later gets just the three buffered calls.
  EXPECT_THAT(probe(2).numbers, ElementsAre(3, 4, 6));
}

TEST_F(Views, OutsideARoomEverythingIsLocal) {
  launch("ann");
  Probe& body = probe(create("Body"));
  for (const auto target : {All, Others, MasterClient, AllViaServer}) {
    body.view().call("FromMaster", target, static_cast<int>(target));
  }
  EXPECT_TRUE(body.isMine());
  // A client on its own counts as master and may call FromMaster; 1 is absent because there are no
  // others.
  EXPECT_THAT(body.numbers, ElementsAre(0, 2, 5));
}

TEST_F(Views, CallsArriveOnceAndInOrderOverABadNetwork) {
  services_.setConditions(kBadNetwork);
  const int ann = enter("ann"), bob = enter("bob");
  std::vector<int> sent(300);
  std::iota(sent.begin(), sent.end(), 0);
  for (const int number : sent) {
    // Client 0, Ann, sends the even numbers and Bob the odd ones. On the first view, called with
    // Others, Bob must therefore receive the even ones, in the order sent.
    as(number % 2);
    probe(kFirstView).view().call("Note", Others, number);
    probe(2).view().call("Note", AllViaServer, number);
    runFor(0.01);
  }
  runFor(3);
  as(ann);
  const std::vector<int> serverOrder = probe(2).numbers;
  // Calls of two clients may reach the server in either order, so the test asks for each number
  // once here and for the same order at Bob below.
  EXPECT_THAT(serverOrder, testing::UnorderedElementsAreArray(sent));
  as(bob);
  EXPECT_EQ(probe(2).numbers, serverOrder);
  std::erase_if(sent, [](int number) { return number % 2 == 1; });
  EXPECT_EQ(probe(kFirstView).numbers, sent);
}

TEST_F(Views, ALateJoinerGetsLiveObjectsTheirStateAndBufferedCalls) {
  services_.setConditions(kBadNetwork);
  enter("ann");
  const int alive = create("Enemy"), dead = create("Enemy");
  probe(alive).label = "idle";
  // The object destroyed below has a buffered call too, which must not bring it back for Bob.
  for (const int view : {alive, dead, alive}) probe(view).view().call("Note", AllBuffered, view);
  runFor(1);
  probe(alive).place = {7, 0, 0};
  network().destroy(probe(dead).object());
  runFor(2);

  enter("bob");
  runFor(2);
  EXPECT_FALSE(NetworkView::find(dead));
  EXPECT_EQ(probe(alive).object().position(), Vec3(1, 2, 3));
  // The owner is known by the time the object wakes at the late joiner; 1 is Ann's actor number.
  EXPECT_EQ(probe(alive).ownerAtWake, 1);
  EXPECT_THAT(probe(alive).numbers, ElementsAre(alive, alive));
  EXPECT_EQ(std::pair(probe(alive).label, probe(alive).place), std::pair(std::string("idle"), Vec3(7, 0, 0)));
  EXPECT_EQ(probe(alive).updates, 1) << "an unchanged state is not sent again";
}

TEST_F(Views, APeerCannotCallOrCreateWhatItMayNot) {
  const int ann = enter("ann");
  const int body = create("Body");
  enter("eve");
  // This call is refused on Eve's own side, with an error.
  probe(body).view().call("FromMaster", Others, 1);
  EXPECT_THAT(std::exchange(errors_, {}), ElementsAre(testing::HasSubstr("may not call FromMaster")));
  // Messages put straight on the link pass by the caller's check, so Ann's side has to refuse
  // them: methods that Eve may not call or that do not exist, a bool where Note takes a number,
  // and a template path that leads out of the folder.
  for (const char* method : {"FromOwner", "FromMaster", "Local", "Missing"})
    roomLink().send(wire::Call{body, method, {1}});
  roomLink().send(wire::Call{body, "Note", {true}});
  roomLink().send(wire::CreateObject{20'001, "../templates/Body"});
  runFor(0.5);
  as(ann);
  EXPECT_THAT(probe(body).numbers, IsEmpty());
  EXPECT_FALSE(NetworkView::find(20'001));
}

TEST_F(Views, OfTwoWhoTakeACarAtOnceOneEndsUpStreamingIt) {
  services_.setConditions(kBadNetwork);
  const std::array everybody{enter("ann"), enter("bob"), enter("cy")};
  as(0);
  const int car = network().instantiateRoomObject("Car", Vec3())->get<NetworkView>()->viewId;
  runFor(2);
  for (const int rider : {1, 2}) {
    as(rider);
    probe(car).view().requestOwnership();
    // Ownership is taken before any answer arrives, so for a while both riders hold the car to be
    // theirs.
    EXPECT_TRUE(probe(car).isMine());
  }
  runFor(3);
  const int winner = probe(car).view().owner().actorNumber() - 1;
  as(winner);
  probe(car).label = "mine";
  probe(car).facing = fromEuler(10, 70, 0);
  runFor(2);
  for (const int client : everybody) {
    as(client);
    EXPECT_EQ(probe(car).isMine(), client == winner);
    EXPECT_EQ(probe(car).label, "mine");
    EXPECT_NEAR(toEuler(probe(car).facing).y, 70, 0.01);
  }

  as(winner);
  network().leaveRoom();
  runFor(2);
  EXPECT_FALSE(NetworkView::find(car));
  as(0);
  // A room object outlives its owner: it is gone for the client that left, and client 0 takes it
  // over.
  EXPECT_TRUE(probe(car).isMine());
}

TEST_F(Views, AnInactiveObjectDoesNotStream) {
  const int ann = enter("ann");
  const int body = create("Body");
  const int bob = enter("bob");
  // It walks on, so that every update has something new to tell.
  const auto updatesInASecond = [&] {
    as(bob);
    // Updates still under way land before the count is reset. Without this wait the second
    // measurement would include some sent before the object was switched off.
    runFor(0.2);
    probe(body).updates = 0;
    for (int frame = 0; frame < 60; ++frame) {
      as(ann);
      probe(body).place.x += 0.05f;
      runFor(1.0 / 60);
    }
    as(bob);
    return probe(body).updates;
  };
  EXPECT_NEAR(updatesInASecond(), 10, 1);
  as(ann);
  probe(body).object().setActive(false);
  EXPECT_EQ(updatesInASecond(), 0);
}

TEST_F(Views, AStillObjectTellsItsStateAFewTimesAndThenOnlyOnceASecondUntilItMoves) {
  const int ann = enter("ann");
  const int body = create("Body");
  const int bob = enter("bob");
  services_.setConditions(kBadNetwork);
  as(ann);
  probe(body).place = {3, 0, 0};
  runFor(0.5);
  as(bob);
  EXPECT_EQ(probe(body).place, Vec3(3, 0, 0)) << "a change arrives though updates are lost";
  probe(body).updates = 0;
  runFor(3);
  EXPECT_GE(probe(body).updates, 2) << "it is told now and then, for those who join";
  EXPECT_LE(probe(body).updates, 4) << "ten times a second, it would be 30";
  as(ann);
  probe(body).place = {4, 0, 0};
  // This is shorter than the one-second beat of a still object, so the move itself must set off
  // the sending.
  runFor(0.4);
  as(bob);
  EXPECT_EQ(probe(body).place, Vec3(4, 0, 0));
}

TEST_F(Views, AFullMatchInWhichEverybodyMovesAndFiresFitsAMobileConnection) {
  std::vector<std::pair<int, int>> movers;  // client and view
  for (int player = 0; player < 14; ++player) {
    const int client = enter("somebody@example.org");
    Probe& body = probe(movers.emplace_back(client, create("Body")).second);
    body.label = "somebody@example.org";
    body.extras = {true, Vec3(), Quat(), "Mercenary", "Run_Forward", "Fire_Still", "Assault Rifle", "Running", false};
  }
  as(0);
  // With the 14 bodies, one for each client, these 25 enemies of client 0 make 39 objects that
  // stream.
  for (int enemy = 0; enemy < 25; ++enemy) probe(movers.emplace_back(0, create("Enemy")).second).extras = {1.0f};
  runFor(1);

  // Client 13 entered last, owns one body and receives the other 38 objects. Counting from here
  // leaves out the traffic of joining.
  const size_t before = SimulatedServices::bytesReceivedBy(clients_[13]->devices());
  for (int tenth = 0; tenth < 50; ++tenth) {
    for (const auto& [client, view] : movers) {
      as(client);
      probe(view).place.x = static_cast<float>(tenth);
      probe(view).facing = fromEuler(0, static_cast<float>(tenth), 0);
      // Thirteen clients fire at each step, which makes about 130 calls a second.
      if (client > 0) probe(view).view().call("SyncWeaponsRPC", Others, "syncMachineGun", 0.5f);
    }
    runFor(0.099);
  }
  // Fifty steps of about a tenth of a second are 5 s.
  const size_t bytesPerSecond = (SimulatedServices::bytesReceivedBy(clients_[13]->devices()) - before) / 5;
  RecordProperty("bytes_per_second", static_cast<int>(bytesPerSecond));
  EXPECT_LT(bytesPerSecond, 25'000u);
}

TEST(StateStream, AMistypedValueEndsTheReading) {
  // The first two values are null, which empties the string and the optional, and the whole number
  // 2 turns into 2.0. The text cannot become an int, so mistyped keeps its -1, and from then on
  // the stream gives nothing more: after keeps its -1 although a 4 follows.
  StateStream stream(Value::List{Value(), Value(), 2, "wrong", 4});
  std::string absent = "old";
  std::optional<std::string> optional = "old";
  float converted = 0;
  int mistyped = -1, after = -1;
  EXPECT_FALSE(stream.sync(absent, optional, converted, mistyped));
  EXPECT_FALSE(stream.sync(after));
  EXPECT_EQ(std::tuple(absent, optional.has_value(), converted, mistyped, after), std::tuple("", false, 2.0f, -1, -1));
}

}  // namespace
}  // namespace kelvard
