#include <cmath>
#include <limits>

#include "abuse/long_form.h"
#include "abuse/spoiling_transport.h"
#include "match/connect/game_modes.h"
#include "match/match_party.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/net/wire_values.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"

// A peer that sends every call that the game declares for peers, and every stream, with values of the wrong type
// and at every extreme, in each online mode, as a room's master and as one of its players. Nobody may crash, and
// those who play on still share one room.

namespace kelvard {
namespace {

constexpr float kHuge = std::numeric_limits<float>::max();

/// Values of every kind that an argument can hold, most of them at an extreme.
std::vector<Value> argumentPool() {
  return {Value(std::in_place, true),
          Value(std::in_place, 0),
          Value(std::in_place, -1),
          Value(std::in_place, std::numeric_limits<int>::max()),
          Value(std::in_place, std::numeric_limits<int>::min()),
          Value(std::in_place, 999'999),
          Value(std::in_place, 0.f),
          Value(std::in_place, -1.f),
          Value(std::in_place, kHuge),
          Value(std::in_place, -1e30f),
          Value(std::in_place, 1e300),
          Value(std::in_place, -0.5),
          Value(std::in_place, std::string()),
          Value(std::in_place, std::string(2000, 'w')),
          Value(std::in_place, std::string("<color=red><size=400>big</size></color>")),
          Value(std::in_place, std::string("../../../../tmp/x")),
          Value(std::in_place, Vec2(kHuge, -kHuge)),
          Value(std::in_place, Vec3(kHuge, -kHuge, 1e30f)),
          Value(std::in_place, Vec3(0, -1e6f, 0)),
          Value(std::in_place, Quat(0, 0, 0, 0)),
          Value(std::in_place, Color(-kHuge, kHuge, 0, -1)),
          Value(std::in_place, PlayerNumber{-1}),
          Value(std::in_place, PlayerNumber{199'999}),
          Value(std::in_place, Value::List{}),
          Value(std::in_place, Value::List(200, Value(std::in_place, -7))),
          Value(std::in_place, Value::Map{{"", Value(std::in_place, -1)}})};
}

struct Mode {
  const char* name;
  const char* map;
};

class HostilePeer : public MatchParty, public testing::WithParamInterface<std::tuple<Mode, bool>> {
 protected:
  RoomSetUp setUpOf(const Mode& mode) {
    RoomSetUp setUp{.gameMode = mode.name, .maxKills = 50, .map = mode.map};
    setUp.properties = {{std::string(room_keys::Zombies), Value(std::in_place, 2)},
                        {std::string(room_keys::Soldiers), Value(std::in_place, 2)},
                        {std::string(room_keys::ObjectsToSpawn), Value(std::in_place, 3)},
                        {std::string(room_keys::MaxAiPerPlayer), Value(std::in_place, 3)}};
    return setUp;
  }

  int enterHostile(const Mode& mode) {
    RoomSetUp setUp = setUpOf(mode);
    setUp.transport = [this](std::shared_ptr<RoomTransport> inner) {
      hostile_ = std::make_shared<SpoilingTransport>(std::move(inner), 7);
      return hostile_;
    };
    return enter("mal", setUp);
  }

  /// Every call that a component on a view declares for peers, with arguments from the pool that fit each
  /// parameter, and with some that do not; sent to each target in turn.
  void sendEveryCall() {
    const std::vector<Value> pool = argumentPool();
    auto& random = hostile_->random();
    int target = 0;
    for (const Ref<NetworkView>& view : findAll<NetworkView>()) {
      for (const auto& component : view->object().components()) {
        for (const Method& method : component->type().methods) {
          if (!method.remoteCaller) continue;
          for (int variant = 0; variant < 3; ++variant) {
            Value::List arguments;
            for (const Parameter& parameter : method.parameters) {
              std::vector<const Value*> fitting;
              for (const Value& value : pool) {
                if (variant == 2 || parameter.fit(value) > 0) fitting.push_back(&value);
              }
              if (fitting.empty()) fitting.push_back(&pool.front());
              arguments.push_back(*fitting[std::uniform_int_distribution<size_t>(0, fitting.size() - 1)(random)]);
            }
            wire::Call call{.view = view->viewId,
                            .method = method.name,
                            .arguments = toWire(arguments),
                            .target = static_cast<RemoteCallTarget>(target++ % 7)};
            hostile_->inject(call);
            ++callsSent_;
          }
        }
      }
    }
  }

  /// Streams and requests for objects that are not the peer's, and junk for the room and the peer's own profile.
  void sendForeignStreamsAndRequests() {
    auto& random = hostile_->random();
    for (const Ref<NetworkView>& view : findAll<NetworkView>()) {
      wire::Data junk(std::uniform_int_distribution<int>(0, 12)(random));
      for (wire::Datum& datum : junk) datum = hostile_->spoil(wire::Datum(0.f));
      hostile_->inject(wire::Stream{.view = view->viewId, .kind = wire::StreamKind::Reliable, .values = junk});
      hostile_->inject(wire::Stream{.view = view->viewId, .kind = wire::StreamKind::Unreliable, .values = junk});
    }
    hostile_->inject(wire::SetProfile{.nickName = std::string(128, 'n'),
                                      .changes = {{"Team", hostile_->spoil(wire::Datum(1))},
                                                  {"Kills", hostile_->spoil(wire::Datum(1))},
                                                  {"Character", hostile_->spoil(wire::Datum(0))}}});
    hostile_->inject(wire::SetRoomProperties{.changes = {{"GameMode", hostile_->spoil(wire::Datum(std::string("DM")))},
                                                         {"MapName", wire::Datum(std::string("../Nowhere"))},
                                                         {"RoundDuration", hostile_->spoil(wire::Datum(5))}}});
    hostile_->inject(wire::CreateObject{.view = 1, .templateName = "../../etc/passwd", .position = {kHuge, 0, 0}});
    const std::vector<Ref<NetworkView>> views = findAll<NetworkView>();
    if (!views.empty()) {
      const int someone = views[std::uniform_int_distribution<size_t>(0, views.size() - 1)(random)]->viewId;
      hostile_->inject(wire::ChangeOwner{.view = someone, .owner = network().localPlayer().actorNumber()});
      hostile_->inject(wire::DestroyObject{.view = someone});
    }
  }

  std::shared_ptr<SpoilingTransport> hostile_;
  int callsSent_ = 0;
};

TEST_P(HostilePeer, NobodyCrashesAndThoseWhoPlayOnShareOneRoom) {
  const auto& [mode, hostileIsMaster] = GetParam();
  std::vector<int> honest;
  int mal = -1;
  if (hostileIsMaster) mal = enterHostile(mode);
  honest.push_back(enter("ann", setUpOf(mode)));
  if (!hostileIsMaster) mal = enterHostile(mode);
  honest.push_back(enter("bob", setUpOf(mode)));

  // Calls and the peer's own streams are the protocol's to carry, so the server lets them through to the game.
  hostile_->spoiling = true;
  const int rounds = kelvard::rounds(4);
  for (int round = 0; round < rounds; ++round) {
    as(mal);
    sendEveryCall();
    runFor(0.5);
  }
  as(mal);
  ASSERT_TRUE(network().inRoom()) << "the server keeps a peer whose calls are well formed";
  EXPECT_GT(callsSent_, 100) << "the peer found the calls to send";
  // Streams of others' objects and a room that is not the peer's to change get it dropped.
  sendForeignStreamsAndRequests();
  hostile_->spoiling = false;
  runFor(3);

  for (const int client : honest) {
    as(client);
    ASSERT_TRUE(network().inRoom()) << "client " << client << " is still in the room";
    EXPECT_GE(network().players().size(), 2u) << "client " << client;
    for (const Ref<SceneObject>& body : {bodyOf("ann"), bodyOf("bob")}) {
      if (!body) continue;
      const Vec3 at = body->position();
      EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
          << "client " << client << " sees " << body->name() << " somewhere";
    }
  }
  as(honest[0]);
  const size_t players = network().players().size();
  as(honest[1]);
  EXPECT_EQ(network().players().size(), players) << "both see the same room";
  // What the junk made the others log is theirs to say, unless it is a number gone bad in their own state.
  for (const std::string& error : errors_) EXPECT_THAT(error, testing::Not(testing::HasSubstr("finite")));
  errors_.clear();
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Mode, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_HostileMaster" : "_HostilePlayer");
}

INSTANTIATE_TEST_SUITE_P(Modes, HostilePeer,
                         testing::Combine(testing::Values(Mode{"DM", "Empire"}, Mode{"TDM", "Empire"},
                                                          Mode{"GunGame", "Empire"}, Mode{"Zombies", "Empire"},
                                                          Mode{"PropHunt", "Empire"}, Mode{"FindObject", "Empire"},
                                                          Mode{"ClearArea", "Empire"}, Mode{"WaveZombies", "Harbor"},
                                                          Mode{"YouVsZombie", "Empire"},
                                                          Mode{"YouVsSoldier", "Outpost"}),
                                          testing::Bool()),
                         nameOf);

}  // namespace
}  // namespace kelvard
