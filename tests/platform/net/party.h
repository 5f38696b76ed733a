#pragma once

#include <gmock/gmock.h>

#include <deque>

#include "fixtures/test_world.h"
#include "local_services/simulated_services.h"
#include "platform/net/network_component.h"

namespace kelvard {

/// Notes the calls that it gets, and streams a pose and a label.
class Probe final : public NetworkComponent {
 public:
  std::vector<int> numbers;
  std::vector<std::string> texts;
  Vec3 place;
  Quat facing;
  std::string label;
  Value::List extras;  // written after the others, and never read
  int updates = 0;
  int ownerAtWake = 0;

  static void describe(Type<Probe>& type);
  void OnSerializeState(StateStream& stream) override;

 private:
  void onWake() override { ownerAtWake = view().owner().actorNumber(); }
  void noteNumber(int number) { numbers.push_back(number); }
  void noteText(std::string text, NetworkPlayer about);
};

/// Notes the session's callbacks, and loads the map on joining a room, as the lobby does.
class Diary final : public NetworkComponent {
 public:
  std::vector<std::string> entries;

 private:
  void onConnected() override { entries.push_back("connected"); }
  void onDisconnected(DisconnectCause cause) override { entries.push_back(fmt::format("disconnected {}", int(cause))); }
  void onJoinedLobby() override { entries.push_back("lobby"); }
  void onCreatedRoom() override { entries.push_back("created"); }
  void onJoinedRoom() override;
  void onJoinRoomFailed(RoomRefusal reason) override { entries.push_back(fmt::format("refused {}", int(reason))); }
  void onLeftRoom() override { entries.push_back("left"); }
  void onPlayerJoined(const NetworkPlayer& player) override { entries.push_back("+" + player.nickName()); }
  void onPlayerLeft(const NetworkPlayer& player) override { entries.push_back("-" + player.nickName()); }
  void onMasterClientSwitched(const NetworkPlayer& player) override {
    entries.push_back("master " + player.nickName());
  }
  TimedSequence loadMap();
};

/// Several clients in one process. The scene "Map" has the views 1 and, on an inactive object, 2. The templates are
/// "Body", "Car", which can be taken over, and "Enemy", which streams reliably.
class Party : public testing::Test {
 protected:
  static constexpr NetworkConditions kBadNetwork{.delay = 0.1, .jitter = 0.03, .loss = 0.1};
  static constexpr int kFirstView = 1;

  /// With an address, the clients use real sockets and real time.
  explicit Party(std::string realServer = "");
  ~Party() override;

  /// Both make the new client current, and give its index.
  int launch(const std::string& name, const std::string& version = "1.0");
  /// The first one creates the room "arena", the others join it.
  int enter(const std::string& name);
  void as(int client);
  void crash(int client);

  void runFor(double seconds);
  void runUntil(const std::function<bool()>& condition);

  static Probe& probe(int view) { return *NetworkView::find(view)->get<Probe>(); }
  static int create(const char* templateName);
  static std::vector<std::string>& diary() { return findFirst<Diary>()->entries; }

  SimulatedServices services_;
  std::deque<std::optional<Application>> clients_;
  std::vector<std::string> errors_;

 private:
  void runFrame();

  bool isReal_;
  TemporaryFolder folder_;
  std::shared_ptr<Content> content_;
  std::optional<Application::Scope> scope_;
};

}  // namespace kelvard
