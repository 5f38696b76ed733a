#include "match_room.h"

#include <fmt/format.h>

#include <sstream>

#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemies.h"
#include "app/component_types.h"
#include "bench.h"
#include "local_services/simulated_rooms.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/input/input_event.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/scene/objects.h"
#include "platform/storage/temporary_folder.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/control/fps_input.h"
#include "playtest/player_commands.h"
#include "playtest/script_player.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

constexpr double kFightSeconds = 1.9;  // each fight is renewed every two seconds, with the nearest foe of the moment
constexpr int kFramesPerFight = 120;
constexpr const char* kSides[] = {"ORVA", "Mercenary"};
constexpr int kSoldiers = 13, kZombies = 12;  // the room's enemies
constexpr int kDrivers = 4;
constexpr int kRespawnFrames = 600;
/// Beside the jeeps of the lanes, on either side of the middle of the town.
constexpr Vec3 kExtraJeeps[] = {{-16, 0, -52}, {16, 0, 52}};

std::string nameOf(int player) { return fmt::format("p{}", player); }

/// The lobby as a player goes through it, from the splash on.
std::string intoTheLobby() {
  return R"(set pref RoomName ""
until 5 scene LOGIN
tap "Play as guest"
tap "Europe"
until 5 scene Main
until 2 text "Online Players"
)";
}

std::string takeSide(int player) {
  return fmt::format(
      "until 5 scene Empire\nuntil 3 text \"Join {0}\"\ntap \"Join {0}\"\n"
      "until 3 field WeaponManager.Initialized == true\n",
      kSides[player % 2]);
}

/// The master makes a team room for all of them, with a kill limit that the measure never reaches.
std::string fillingScript() {
  std::string script = "client p0\n" + intoTheLobby() +
                       fmt::format(
                           R"(tap "New room"
until 1 text "Game mode"
tap "Teams"
set field ConnectMenu.maxPlayers 14
set field ConnectMenu.maxKills 100000
set field ConnectMenu.soldier {}
set field ConnectMenu.zombies {}
tap "Room name"
type bench
tap "Create room"
)",
                           kSoldiers, kZombies) +
                       takeSide(0);
  for (int player = 1; player < MatchRoom::kPlayers; ++player) {
    script += fmt::format("client {}\n", nameOf(player)) + intoTheLobby() + "until 3 text \"bench\"\ntap \"bench\"\n" +
              takeSide(player);
  }
  return script;
}

/// On the master: the director brings its enemies in one by one as their points clear, and keeps their number up as
/// they fall; here they all come at once, spread over its points.
void bringInEnemies() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  const auto bringIn = [&](const std::vector<Template>& pool, int count) {
    for (int i = 0; i < count; ++i) {
      const std::vector<Ref<SceneObject>> point{director->aiSpawnPoints.at(i % director->aiSpawnPoints.size())};
      spawnRoomEnemies(pool.at(i % pool.size()).path(), 1, point);
    }
  };
  bringIn(director->humansAiPool, kSoldiers - countAliveRoomEnemies(true));
  bringIn(director->zombieAiPool, kZombies - countAliveRoomEnemies(false));
}

/// The IP, UDP and transport headers of a datagram, as the simulated network counts them.
constexpr size_t kHeaderBytes = 40;

constexpr const char* kNewsNames[] = {
    "welcome",       "pong",           "lobby state",      "room refused",  "room joined",  "room left",
    "player joined", "player left",    "player changed",   "room access",   "room changed", "master match",
    "enter match",   "object created", "object destroyed", "owner changed", "call",         "stream"};
static_assert(std::size(kNewsNames) == std::variant_size_v<wire::ServerMessage>);

/// Whose stream it is, by what the view's object is on the receiving client.
std::string streamerOf(int viewId) {
  const Ref<NetworkView> view = NetworkView::find(viewId);
  if (!view) return "unknown";
  const SceneObject& object = view->object();
  if (object.get<PlayerNetworkController>()) return "player";
  if (object.get<MultiplayerAi>()) return "enemy";
  if (object.get<VehicleBehaviour>()) return "vehicle";
  if (object.get<HelicopterBehaviour>()) return "helicopter";
  return object.name();
}

}  // namespace

MatchRoom::MatchRoom() : play_(shippedContent(), {}) {}

MatchRoom::~MatchRoom() = default;

void MatchRoom::fill() {
  const TemporaryFolder folder;
  std::ostringstream report;
  if (!playScript(folder.write("fill.play", fillingScript()), play_, report, false)) {
    throw std::runtime_error("the room did not fill:\n" + report.str());
  }
  play_.select(nameOf(0));
  play_.inside(bringInEnemies);
}

void MatchRoom::takeTheWheel() {
  drivers_ = kDrivers;
  play_.select(nameOf(0));
  play_.inside([] {
    for (const Vec3& place : kExtraJeeps) network().instantiateRoomObject("vehicles/Jeep", place, fromEuler(0, 90, 0));
  });
  run(60);
  const auto drivenJeeps = [&] {
    return play_.inside([] {
      return static_cast<int>(
          std::ranges::count_if(findAll<VehicleBehaviour>(), [](const auto& jeep) { return jeep->IsBeingDriven; }));
    });
  };
  for (int driver = 0; driver < kDrivers; ++driver) {
    play_.select(nameOf(driver + 1));
    // A living body names the nearest jeep that nobody drives: a team match closes each lane, and its jeeps, to the
    // other side.
    const auto findJeep = [&] {
      return play_.inside([&] {
        const Ref<FPSinput> body = FPSinput::instance.get();
        const Ref<PlayerDamage> health = body ? body->object().root().get<PlayerDamage>() : Ref<PlayerDamage>();
        if (!health || health->currentHp <= 0) return false;
        const Vec3 here = body->object().position();
        std::vector<Ref<VehicleBehaviour>> jeeps = findAll<VehicleBehaviour>();
        std::erase_if(jeeps, [](const Ref<VehicleBehaviour>& jeep) { return jeep->IsBeingDriven; });
        if (jeeps.empty()) return false;
        const auto nearest = std::ranges::min_element(
            jeeps, {}, [&](const Ref<VehicleBehaviour>& jeep) { return distance(jeep->object().position(), here); });
        (*nearest)->object().setName(fmt::format("Jeep{}", driver));
        return true;
      });
    };
    // One who falls on the way, to the room's enemies, tries again once he is back.
    for (int attempt = 0; attempt < 3 && drivenJeeps() == driver; ++attempt) {
      bool found = findJeep();
      for (int frame = 0; frame < kRespawnFrames && !found; ++frame) {
        run(1);
        found = findJeep();
      }
      if (!found) throw std::runtime_error(fmt::format("{} finds no jeep of its own", nameOf(driver + 1)));
      approach(play_, Thing(Word{fmt::format("name=Jeep{}", driver)}), 2.2f);
      run(30);
      play_.post(KeyEvent{Key::E, true});
      play_.post(KeyEvent{Key::E, false});
      run(30);
    }
  }
  // All drive off together, so that no jeep circling its lane runs down a driver still on his way to his own.
  for (int driver = 0; driver < kDrivers; ++driver) {
    play_.select(nameOf(driver + 1));
    play_.post(KeyEvent{Key::W, true});
    play_.post(KeyEvent{driver % 2 ? Key::A : Key::D, true});
  }
  run(60);
  if (const int driven = drivenJeeps(); driven != kDrivers)
    throw std::runtime_error(fmt::format("{} of {} jeeps are driven", driven, kDrivers));
}

void MatchRoom::run(int frames, FrameTimes* times) {
  for (int frame = 0; frame < frames; ++frame) {
    keepFighting(frame);
    play_.services().advance(kFrame);
    for (Client& client : play_.clients()) {
      Application& game = client.game();
      if (times && &client == &play_.clients().front()) {
        times->time([&] { game.runFrame(kFrame); });
      } else {
        game.runFrame(kFrame);
      }
      for (const std::string& error : client.takeErrors()) {
        if (errors_++ < 5) fmt::print(stderr, "{} logged an error: {}\n", client.name(), error);
      }
    }
  }
}

/// Each player's fight is renewed in its own frame, so that the renewals spread out. The selected client stays so.
void MatchRoom::keepFighting(int frame) {
  const std::string selected = play_.clients().empty() ? nameOf(0) : play_.client().name();
  struct Reselect {
    Playthrough& play;
    const std::string& name;
    ~Reselect() { play.select(name); }
  } reselect{play_, selected};
  for (int player = 0; player < kPlayers; ++player) {
    if (player > 0 && player <= drivers_) continue;
    if ((frame + player * kFramesPerFight / kPlayers) % kFramesPerFight != 0) continue;
    play_.select(nameOf(player));
    const Thing foes[] = {Thing(Word{fmt::format("PlayerNetworkController.playerTeam={}", kSides[(player + 1) % 2])}),
                          Thing(Word{"MultiplayerAi"})};
    const Ref<FPSinput> body = play_.inside([] { return FPSinput::instance.get(); });
    if (!body) continue;  // dead: the next renewal tries again
    const auto away = [&](const Thing& thing) {
      float nearest = kInfinity;
      for (const Ref<SceneObject>& foe : play_.inside([&] { return thing.objects(); })) {
        if (!foe->isInside(body->object()))
          nearest = std::min(nearest, distance(foe->position(), body->object().position()));
      }
      return nearest;
    };
    const Thing& nearer = away(foes[1]) < away(foes[0]) ? foes[1] : foes[0];
    if (away(nearer) < kInfinity) fight(play_, nearer, kFightSeconds);
  }
}

size_t MatchRoom::bytesReceivedByAGuest() {
  return SimulatedServices::bytesReceivedBy(play_.clients().at(1).game().devices());
}

void MatchRoom::breakDownTheDownload() {
  Application& guest = play_.clients().at(1).game();
  SimulatedRooms::watchReceived(*guest.devices().transport, [this](ByteView packet) {
    Share& headers = download_["headers"];
    headers.bytes += kHeaderBytes;
    ++headers.messages;
    while (!packet.empty()) {
      const size_t before = packet.size();
      const wire::ServerMessage message = wire::decodeNews(packet);
      std::string kind = kNewsNames[message.index()];
      int view = 0;
      if (const auto* stream = std::get_if<wire::Stream>(&message)) {
        view = stream->view;
        kind = fmt::format("stream of a {}{}", streamerOf(view),
                           stream->kind == wire::StreamKind::Unreliable ? "" : ", reliably");
      } else if (const auto* call = std::get_if<wire::Called>(&message)) {
        view = call->view;
        kind = "call " + call->method;
      }
      Share& share = download_[kind];
      share.bytes += before - packet.size();
      ++share.messages;
      if (view) share.views.insert(view);
    }
  });
}

void MatchRoom::printBreakdown(double seconds) const {
  std::vector<std::pair<std::string, Share>> shares(download_.begin(), download_.end());
  std::ranges::sort(shares, [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
  fmt::print(stderr, "{:>36} {:>8} {:>10} {:>6}\n", "the guest's download, a second", "kB", "messages", "views");
  for (const auto& [kind, share] : shares) {
    fmt::print(stderr, "{:>36} {:8.3f} {:10.1f} {:6}\n", kind, static_cast<double>(share.bytes) / 1000 / seconds,
               static_cast<double>(share.messages) / seconds, share.views.size());
  }
}

void MatchRoom::printTally() {
  play_.select(nameOf(0));
  play_.inside([&] {
    const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
    if (!director) return;
    printFigure("team1_score", director->team1Score);
    printFigure("team2_score", director->team2Score);
  });
  printFigure("errors", errors_);
}

}  // namespace kelvard
