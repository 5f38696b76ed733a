#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <optional>

#include "local_services/simulated_services.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/net/room_transport.h"
#include "platform/scene/application.h"

namespace kelvard {

struct RoomSetUp {
  int width = 1280, height = 720;  // of the screen
  std::string gameMode = "DM";
  int maxKills = 3;
  std::string map = "Empire";
  /// Further room properties, for the room's creator.
  Value::Map properties;
  /// Stands between the client and the room service, as a test's own device may.
  std::function<std::shared_ptr<RoomTransport>(std::shared_ptr<RoomTransport>)> transport;
};

/// Clients of the shipped game in one room on the map, over the simulated services. The first one creates the room
/// with the set-up's properties, the others join it, and each loads the map as the lobby does.
class MatchParty : public testing::Test {
 public:
  static RoomMultiplayerMenu& director() { return *RoomMultiplayerMenu::instance.get(); }
  /// The body of the player of that nick on the current client.
  static Ref<SceneObject> bodyOf(const std::string& nick);
  /// Visible texts that contain `part`, on the current client.
  static int linesWith(const std::string& part);

 protected:
  MatchParty();
  ~MatchParty() override;

  /// Makes the new client current and gives its index.
  int enter(const std::string& name, const RoomSetUp& setUp = {});
  void as(int client);
  void runFor(double seconds);
  /// Fails the test if it does not come true within `patience` seconds.
  void runUntil(const std::function<bool()>& condition, double patience = 20);

  SimulatedServices services_;
  std::deque<std::optional<Application>> clients_;
  std::vector<std::string> errors_;

 private:
  std::shared_ptr<Content> content_;
  std::optional<Application::Scope> scope_;
};

}  // namespace kelvard
