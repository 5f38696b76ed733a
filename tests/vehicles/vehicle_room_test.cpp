/*
 * Runs several game clients over a simulated line with delay and checks that they agree about
 * vehicles: who sits in them, where they stand, what damage they took and what marks they left.
 * The call as(client) picks the client whose scene, network identity and input the following lines
 * use, and runFor lets messages cross. A test therefore acts on one client, waits, then repeats
 * its checks on each. What is found on one client belongs to that client's scene, so vehicles are
 * looked up again after a switch.
 */
#include <numeric>

#include "match/feed/who_killed_who.h"
#include "match/match_party.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/body/call_names.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/skidmarks.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/player_sync.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_damage.h"
#include "vehicles/network/vehicle_detector.h"
#include "vehicles/network/vehicle_spawn.h"
#include "vehicles/network/vehicle_utilities.h"

namespace kelvard {
namespace {

/// Two players in a deathmatch on Outpost, over a line of 80 ms each way.
class VehicleRoom : public MatchParty {
 protected:
  void SetUp() override {
    ann = enter("ann", {.gameMode = "DM", .maxKills = 5, .map = "Outpost"});
    bob = enter("bob", {.map = "Outpost"});
    // The delay starts once both have entered. From here news needs time to cross, so a check on
    // the other client without a runFor would still see the old state.
    services_.setConditions({.delay = 0.08});
    for (const int client : {ann, bob}) {
      as(client);
      director().ContinueAsHuman();
    }
    runFor(2);
  }

  /// The vehicle of that kind at the southern end of the map, on the current client.
  static Ref<VehicleBehaviour> southern(std::string_view kind) {
    Ref<VehicleBehaviour> found;
    searchComponents<VehicleBehaviour>([&](VehicleBehaviour& vehicle) {
      if (vehicle.kind.name == kind && vehicle.object().position().z < 0) found = &vehicle;
      // Returning true ends the search at the first match. With no match the reference stays
      // empty, which the tests use to tell that a vehicle is gone.
      return static_cast<bool>(found);
    });
    return found;
  }
  static Ref<VehicleBehaviour> southernJeep() { return southern("Jeep"); }
  /// What the probe sends when its player presses E at the vehicle.
  static void askFor(std::string_view kind) {
    const int vehicle = southern(kind)->get<NetworkView>()->viewId;
    NetworkView& body = PlayerNetworkController::myPlayer.get()->view();
    body.call(calls::AskingForVehicle, RemoteCallTarget::MasterClient, body.owner().actorNumber(), vehicle);
    // The seating goes to all clients by way of the server, the sender included, so that rival
    // claims arrive in one order everywhere.
    body.call(calls::SetOnVehicle, RemoteCallTarget::AllViaServer, network().localPlayer().actorNumber(), vehicle);
  }
  static void askForTheJeep() { askFor("Jeep"); }
  static std::string riderOfTheJeep() {
    Ref<VehicleBehaviour> jeep = southernJeep();
    // A missing jeep and an empty seat both read as "nobody", so a test that expects a driver
    // catches either.
    if (!jeep || !jeep->PlayerInside) return "nobody";
    return jeep->PlayerInside->get<PlayerNetworkController>()->PlayerName;
  }

  int ann = 0, bob = 0;
};

TEST_F(VehicleRoom, TheWatcherSeesTheDriverWhereSheIsWithTheSameTurretAndWheels) {
  as(ann);
  askForTheJeep();
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(riderOfTheJeep(), "ann") << "client " << client;
    EXPECT_TRUE(southernJeep()->IsBeingDriven);
    EXPECT_EQ(PlayerSync::GetPlayersInVehicle().size(), 1u);
  }
  as(ann);
  EXPECT_TRUE(southernJeep()->isMine());
  input().post(KeyEvent{Key::W, true});
  input().post(KeyEvent{Key::D, true});
  runFor(3);
  input().post(KeyEvent{Key::W, false});
  input().post(KeyEvent{Key::D, false});
  input().post(KeyEvent{Key::S, true});
  runFor(3);
  input().post(KeyEvent{Key::S, false});
  // Lets the jeep slow down and the delayed updates catch up; while it still moved, bob's copy
  // would trail behind ann's.
  runFor(2);
  const Ref<VehicleBehaviour> driven = southernJeep();
  // These values are copied out before the switch to bob, since this jeep belongs to ann's scene.
  const Vec3 place = driven->object().position();
  const Quat heading = driven->object().rotation();
  const Quat turret = driven->turret->rotation();
  const Quat wheel = driven->controller->FrontLeftWheelTransform->rotation();
  // The jeep must have left its starting place, as two parked copies would agree even if nothing
  // were sent.
  EXPECT_GT(length(place - Vec3(-4, 0, -82)), 10) << "she drove off";
  as(bob);
  const Ref<VehicleBehaviour> watched = southernJeep();
  EXPECT_LT(length(watched->object().position() - place), 0.2f);
  EXPECT_LT(angleBetween(watched->object().rotation(), heading), 2);
  EXPECT_LT(angleBetween(watched->turret->rotation(), turret), 2);
  EXPECT_LT(angleBetween(watched->controller->FrontLeftWheelTransform->rotation(), wheel), 2);
}

/// Each client's rings of skid marks fill in their own order; the watcher's has marks of its own first here.
TEST_F(VehicleRoom, TheWatcherGetsEveryTyreMarkOnceAndJoinsItIntoATrailOfItsOwn) {
  const auto strips = [] { return findAll<SkidmarksManager>().at(0)->skidmarks; };
  // Reads the strips of whichever client is current, so the same lambda gives ann's counts first
  // and bob's after the switch.
  const auto marksOf = [&] {
    std::vector<int> counts;
    for (const Ref<SkidmarkStrip>& strip : strips()) counts.push_back(strip->numMarks);
    return counts;
  };
  constexpr int kOwnMarks = 3;
  as(bob);
  // Shifts bob's numbering by three: the first mark he is told of lands at index 3, where ann has
  // it at 0. The extra marks lie around (300, 0, 300), so a link that wrongly reaches one shows up
  // as a long jump.
  for (const Ref<SkidmarkStrip>& strip : strips()) {
    for (int mark = 0, last = -1; mark < kOwnMarks; ++mark) {
      last = strip->AddSkidMark({300, 0, 300.0f + static_cast<float>(mark)}, kUp, 1, last);
    }
  }
  as(ann);
  askForTheJeep();
  runFor(1);
  input().post(KeyEvent{Key::W, true});
  input().post(KeyEvent{Key::D, true});
  runFor(3);
  input().post(KeyEvent{Key::D, false});
  input().post(KeyEvent{Key::A, true});
  runFor(2);
  input().post(KeyEvent{Key::W, false});
  input().post(KeyEvent{Key::A, false});
  runFor(1.5);
  const std::vector<int> laid = marksOf();
  ASSERT_GT(std::accumulate(laid.begin(), laid.end(), 0), 10) << "the drive leaves tyre marks";
  as(bob);
  const std::vector<int> told = marksOf();
  ASSERT_EQ(told.size(), laid.size());
  for (size_t ground = 0; ground < laid.size(); ++ground) {
    // Lost and doubled marks both break the equality: 12 on her side must be 15 on his.
    EXPECT_EQ(told[ground], laid[ground] + kOwnMarks) << "ground " << ground;
    const SkidmarkStrip& strip = *strips()[ground];
    // The count can pass the size of the ring, so the smaller of the two bounds the slots that are
    // filled. The loop starts after bob's own marks.
    for (int index = kOwnMarks; index < std::min(strip.numMarks, strip.maxMarks); ++index) {
      const SkidmarkStrip::Section& mark = strip.skidmarks[index];
      // A negative link begins a new trail, so there is no previous mark to measure against.
      if (mark.lastIndex < 0) continue;
      // A link is a running count too, so it is wrapped to a slot: in a ring of 8, link 10 would
      // mean slot 2.
      const auto& previous = strip.skidmarks[static_cast<size_t>(mark.lastIndex) % strip.skidmarks.size()];
      EXPECT_LT(distance(mark.pos, previous.pos), 2) << "mark " << index << " of " << ground;
    }
  }
}

TEST_F(VehicleRoom, WhenTwoTakeOneSeatAtOnceExactlyOneDrivesOnEveryClientAndALateJoinerAgrees) {
  as(ann);
  askForTheJeep();
  as(bob);
  // No time runs between the two requests, so neither client knows of the other's when it asks.
  askForTheJeep();
  runFor(1.5);
  as(ann);
  const std::string driver = riderOfTheJeep();
  ASSERT_NE(driver, "nobody");
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(riderOfTheJeep(), driver) << "client " << client;
    EXPECT_EQ(PlayerSync::GetPlayersInVehicle().size(), 1u) << "client " << client;
    const std::string& own = network().localPlayer().nickName();
    // The driver's own client must have a CurrentVehicle and the loser's must not, or he would
    // believe that he sits in a jeep which others see him outside of.
    EXPECT_EQ(static_cast<bool>(PlayerNetworkController::myPlayer.get()->CurrentVehicle), own == driver)
        << own << " on client " << client;
  }
  // Carl was not there when the seat was taken, so his view has to come from what a joiner is
  // told.
  const int carl = enter("carl", {.map = "Outpost"});
  as(carl);
  director().ContinueAsHuman();
  runFor(2);
  EXPECT_EQ(riderOfTheJeep(), driver) << "the late joiner";
  EXPECT_EQ(PlayerSync::GetPlayersInVehicle().size(), 1u);
}

TEST_F(VehicleRoom, ADestroyedJeepKillsItsRiderCreditsTheShooterLeavesOneWreckAndItsSpotRefills) {
  runFor(10);  // spawn protection runs out
  as(ann);
  askForTheJeep();
  runFor(1);
  as(bob);
  Ref<VehicleDamage> health = southernJeep()->get<VehicleDamage>();
  // Bob's client deals the damage and names himself as its source while ann sits in the jeep, so
  // the kill must be credited to him on both clients.
  health->ApplyDamage(200, network().localPlayer());
  health->ApplyDamage(200, network().localPlayer());
  runFor(1.5);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(linesWith("bob killed ann"), 1) << "client " << client;
    EXPECT_EQ(director().playerData.at("bob").kills(), 1);
    int wrecks = 0;
    searchComponents<RigidBody>([&](RigidBody& body) {
      wrecks += body.object().name().starts_with("JeepWreck");
      // Returning false keeps the search going, so that a second wreck would be counted as well.
      return false;
    });
    EXPECT_EQ(wrecks, 1) << "client " << client;
    EXPECT_FALSE(southernJeep()) << "client " << client;
  }
  runFor(11);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(southernJeep()) << "the spot has a new jeep on client " << client;
  }
}

TEST_F(VehicleRoom, AKillVolumeKillsAPlayerOnlyThroughHisOwnClientAndCreditsNobody) {
  runFor(10);  // spawn protection runs out
  const auto touches = [](const std::string& nick) {
    const Ref<KillPlayerIfTouch> pit = createObject("Pit")->add<KillPlayerIfTouch>();
    // The trigger is called by hand with a collider of the current client's copy of that player,
    // so nobody has to walk into the pit and the same touch can be tried from either client.
    static_cast<Component&>(*pit).onTriggerEnter(*bodyOf(nick)->inChildren<Collider>());
  };
  as(ann);
  touches("bob");
  runFor(1.5);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(director().playerData.at("bob").deaths(), 0)
        << "ann's copy of bob is not hers to kill, client " << client;
    EXPECT_EQ(director().playerData.at("ann").kills(), 0) << "client " << client;
  }
  as(bob);
  // The same touch now happens on bob's own client, where it must count: one death for him on both
  // clients, and still no kill for ann.
  touches("bob");
  runFor(1.5);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(director().playerData.at("bob").deaths(), 1) << "client " << client;
    EXPECT_EQ(director().playerData.at("ann").kills(), 0) << "client " << client;
  }
}

TEST_F(VehicleRoom, ABlastWrecksTheJeepOfAnotherRiderForTheThrowerAndSparesAnEmptyTruck) {
  runFor(10);  // spawn protection runs out
  as(ann);
  askForTheJeep();
  runFor(1);
  as(bob);
  // The explosion is created on the current client, which is bob's here, and so he is the one
  // credited further down.
  const auto blastAt = [](const Ref<VehicleBehaviour>& vehicle) {
    instantiate(Template::find("effects/Explosion"), vehicle->object().position() + Vec3(0, 1, 0), Quat{});
  };
  // Kept for an exact comparison later, so that even slight damage to the empty truck fails the
  // test.
  const float truckHealth = southern("Flatbed")->get<VehicleDamage>()->Health;
  blastAt(southern("Flatbed"));
  runFor(1);
  blastAt(southernJeep());
  // The first blast gets time to take effect; the wreck is only expected after the second.
  runFor(0.5);
  blastAt(southernJeep());
  runFor(1.5);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(southern("Flatbed")->get<VehicleDamage>()->Health, truckHealth)
        << "nobody rides it, on client " << client;
    EXPECT_FALSE(southernJeep()) << "the jeep is a wreck on client " << client;
    EXPECT_EQ(linesWith("bob killed ann"), 1) << "client " << client;
  }
}

TEST_F(VehicleRoom, APlayerOnTheFlatbedsDeckRidesAlongOnEveryClient) {
  as(ann);
  askFor("Flatbed");
  runFor(1);
  as(bob);
  // Bob climbs onto the planks behind the cab.
  PlayerNetworkController::myPlayer.get()->object().setPosition(
      southern("Flatbed")->object().pointToWorld({0, 1.4f, -1.6f}));
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    // Checked before the drive starts, so that a failure to board is told apart from falling off
    // on the way.
    EXPECT_TRUE(bodyOf("bob")->get<PlayerNetworkController>()->platformParent) << "bob rides on client " << client;
  }
  as(ann);
  input().post(KeyEvent{Key::W, true});
  runFor(4);
  input().post(KeyEvent{Key::W, false});
  input().post(KeyEvent{Key::S, true});
  runFor(3);
  input().post(KeyEvent{Key::S, false});
  runFor(1);
  const Vec3 truck = southern("Flatbed")->object().position();
  EXPECT_GT(length(truck - Vec3(-12, 0, -72)), 15) << "ann drove off";
  for (const int client : {ann, bob}) {
    as(client);
    const float apart = length(bodyOf("bob")->position() - southern("Flatbed")->object().position());
    // Bob was put about 2.1 m from the truck's origin (1.4 up and 1.6 back), so 3.5 leaves him
    // room to shift but not to stay behind a truck that has gone more than 15 m.
    EXPECT_LT(apart, 3.5f) << "bob is left behind on client " << client;
  }
}

TEST_F(VehicleRoom, TheMasterGrantsTheHelicopterAndAnOrdinaryExitIsNeverTakenForALostPilot) {
  const auto helicopter = [] {
    Ref<HelicopterBehaviour> found;
    // The assignment yields the address just stored, which is true, so the search stops at the
    // first helicopter.
    searchComponents<HelicopterBehaviour>([&](HelicopterBehaviour& one) { return static_cast<bool>(found = &one); });
    return found;
  };
  as(bob);
  NetworkView& body = PlayerNetworkController::myPlayer.get()->view();
  // Unlike askFor, this sends the request to the master but no SetOnVehicle, so finding bob seated
  // shows that the master's answer did it.
  body.call(calls::AskingForVehicle, RemoteCallTarget::MasterClient, body.owner().actorNumber(),
            helicopter()->get<NetworkView>()->viewId);
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    ASSERT_TRUE(helicopter()->PlayerInside) << "the master's grant seats bob on client " << client;
  }
  as(bob);
  EXPECT_TRUE(helicopter()->isMine()) << "the pilot flies it";
  input().post(KeyEvent{Key::Space, true});
  runFor(4.5);
  input().post(KeyEvent{Key::Space, false});
  EXPECT_GT(helicopter()->object().position().y, 1.5f) << "it lifts off";
  helicopter()->ExitVehicle();
  // Read before another frame runs, while the timer still stands at its starting value.
  EXPECT_EQ(VehicleDetector::instance.get()->TimeSinceExittedVehicle, 0) << "the re-entry pause starts";
  runFor(3);
  for (const int client : {ann, bob}) {
    as(client);
    ASSERT_TRUE(helicopter()) << "the helicopter was taken for abandoned on client " << client;
    EXPECT_FALSE(helicopter()->IsBeingDriven);
    EXPECT_GT(helicopter()->get<VehicleDamage>()->Health, 0);
  }
}

TEST_F(VehicleRoom, TheHelipadsHelicopterWearsTheFirstSidesTintOnEveryClient) {
  // The helipad keeps its helicopter for the first side; a joiner learns that from the owner's stream.
  for (const int client : {ann, bob}) {
    as(client);
    Ref<HelicopterBehaviour> helicopter;
    searchComponents<HelicopterBehaviour>(
        [&](HelicopterBehaviour& one) { return static_cast<bool>(helicopter = &one); });
    ASSERT_TRUE(helicopter) << "on client " << client;
    const Ref<TeamTextureSwitcher> switcher = helicopter->get<TeamTextureSwitcher>();
    ASSERT_TRUE(switcher);
    EXPECT_FALSE(switcher->isEnabled()) << "it paints once, on client " << client;
    // The tint is compared on all renderers below the helicopter, so a single unpainted part fails
    // and is named.
    for (const Ref<MeshRenderer>& part : helicopter->object().allInChildren<MeshRenderer>()) {
      EXPECT_EQ(part->material().color, switcher->TeamA_Color) << part->object().name() << " on client " << client;
    }
  }
}

}  // namespace
}  // namespace kelvard
