#include <random>

#include "abuse/levelling.h"
#include "abuse/long_form.h"
#include "match/director/call_names.h"
#include "match/match_party.h"
#include "platform/input/input.h"
#include "player/body/player_damage.h"

// A room played for a long while on the virtual clock, with a new match every few minutes. What the process and
// each client hold levels off: the last third of the run holds no more than the middle third, give or take a little.

namespace kelvard {
namespace {

using Soak = MatchParty;

TEST_F(Soak, ARoomPlayedForLongWithRestartsLevelsOff) {
  const int minutes = longForm() ? 60 : 6;
  constexpr int kMinutesAMatch = 2;
  const std::vector<int> clients = {enter("ann", {.gameMode = "DM", .maxKills = 1000}), enter("bob"), enter("cy")};
  services_.setConditions({.delay = 0.05, .loss = 0.02});
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<Sample> samples;

  for (int minute = 0; minute < minutes; ++minute) {
    for (int second = 0; second < 60; second += 2) {
      for (const int client : clients) {
        as(client);
        if (!RoomMultiplayerMenu::instance || director().gameOver) continue;
        if (!director().Player) director().ContinueAsHuman();
        input().post(KeyEvent{Key::W, percent(random) < 50});
        input().post(KeyEvent{Key::Mouse0, percent(random) < 50});
        input().post(MouseMoveEvent{{}, Vec2(percent(random) - 50, percent(random) / 10 - 5)});
        const Ref<SceneObject> victim = bodyOf(client == clients[0] ? "bob" : "ann");
        if (victim && percent(random) < 10) victim->get<PlayerDamage>()->TotalDamage(150);
      }
      runFor(2);
    }
    if ((minute + 1) % kMinutesAMatch == 0) {
      as(clients[0]);
      if (RoomMultiplayerMenu::instance && !director().gameOver)
        director().view().call(calls::NewGameOver, RemoteCallTarget::All, true);
    }
    Sample sample = sampleTheProcess();
    for (const int client : clients) {
      as(client);
      addCounts(sample);
    }
    print(minute + 1, samples.emplace_back(sample));
  }
  expectLevelsOff(samples);

  as(clients[0]);
  EXPECT_TRUE(network().inRoom() && RoomMultiplayerMenu::instance) << "the room still plays";
}

}  // namespace
}  // namespace kelvard
