#include "match_room.h"

#include <fmt/format.h>

#include <sstream>

#include "ai/room/room_enemies.h"
#include "app/component_types.h"
#include "bench.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/storage/temporary_folder.h"
#include "player/control/fps_input.h"
#include "playtest/player_commands.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

constexpr double kFightSeconds = 1.9;  // each fight is renewed every two seconds, with the nearest foe of the moment
constexpr int kFramesPerFight = 120;
constexpr const char* kSides[] = {"ORVA", "Mercenary"};
constexpr int kSoldiers = 13, kZombies = 12;  // the room's enemies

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

/// Each player's fight is renewed in its own frame, so that the renewals spread out.
void MatchRoom::keepFighting(int frame) {
  for (int player = 0; player < kPlayers; ++player) {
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
