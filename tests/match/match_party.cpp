#include "match/match_party.h"

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "platform/net/network_component.h"
#include "platform/render/display.h"
#include "platform/scene/scenes.h"
#include "platform/ui/inspection.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

constexpr double kFrame = 1.0 / 60;

/// Does what the match settings do on joining: hold the room's messages and load its map.
class MapLoader final : public NetworkComponent {
 private:
  void onJoinedRoom() override {
    network().pauseQueue();
    scenes().loadAsync(network().roomProperties().getString("MapName"));
  }
};

}  // namespace

MatchParty::MatchParty() : content_(shippedContent()) {}

MatchParty::~MatchParty() {
  scope_.reset();
  clients_.clear();
  EXPECT_THAT(errors_, testing::IsEmpty());
}

int MatchParty::enter(const std::string& name, const RoomSetUp& setUp) {
  Devices devices{.display = std::make_shared<HeadlessDisplay>(Resolution{setUp.width, setUp.height}),
                  .log = [this, name](Severity severity, std::string_view line) {
                    if (severity == Severity::Error) errors_.push_back(name + ": " + std::string(line));
                  }};
  services_.equip(devices);
  if (setUp.transport) devices.transport = setUp.transport(devices.transport);
  clients_.emplace_back(std::in_place, content_, std::move(devices));
  const int client = static_cast<int>(clients_.size()) - 1;
  as(client);
  Ref<SceneObject> keeper = createObject("MapLoader");
  keeper->add<MapLoader>();
  keeper->add<Authentication>();  // the run's account, which the main menu would bring
  keepAcrossLoads(*keeper);
  // The game's data, which the first screen brings: among it, the bodies of zombies and props.
  keepAcrossLoads(*instantiate(Template::find("core/GameData")));
  network().setNickName(name);
  network().connect("eu", "1.0");
  runUntil([] { return network().inLobby(); });
  if (client == 0) {
    Value::Map properties = setUp.properties;
    properties.insert(
        {{"GameMode", setUp.gameMode}, {"MapName", setUp.map}, {"RoundDuration", 5}, {"MaxKills", setUp.maxKills}});
    network().createRoom("arena", {.properties = properties});
  } else {
    network().joinRoom("arena");
  }
  // A campaign's room may have moved on from the map that it was made with.
  runUntil([] {
    return scenes().current() == network().roomProperties().getString("MapName") && RoomMultiplayerMenu::instance &&
           !director().delayAction;
  });
  runFor(1.2);  // the roster is taken a second after the start
  return client;
}

void MatchParty::as(int client) {
  scope_.reset();
  scope_.emplace(*clients_.at(client));
}

void MatchParty::runFor(double seconds) {
  for (double done = 0; done < seconds; done += kFrame) {
    services_.advance(kFrame);
    for (std::optional<Application>& client : clients_) {
      if (client) client->runFrame(kFrame);
    }
  }
}

void MatchParty::runUntil(const std::function<bool()>& condition, double patience) {
  for (int frame = 0; frame < patience * 60 && !condition(); ++frame) runFor(kFrame);
  EXPECT_TRUE(condition()) << "it did not come true in " << patience << " s";
}

Ref<SceneObject> MatchParty::bodyOf(const std::string& nick) {
  for (const Ref<PlayerNetworkController>& body : findAll<PlayerNetworkController>()) {
    if (body->object().name() == nick) return body->object();
  }
  return {};
}

int MatchParty::linesWith(const std::string& part) {
  int found = 0;
  for (const VisibleText& seen : visibleTexts()) found += seen.text.find(part) != std::string::npos;
  return found;
}

}  // namespace kelvard
