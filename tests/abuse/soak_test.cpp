#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "match/director/call_names.h"
#include "match/match_party.h"
#include "platform/input/input.h"
#include "platform/net/network_view.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/objects.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/world.h"
#include "player/body/player_damage.h"

// A room played for a long while on the virtual clock, with a new match every few minutes. What the process and
// each client hold levels off: the last third of the run holds no more than the middle third, give or take a little.

namespace kelvard {
namespace {

/// What is sampled once a minute.
struct Sample {
  double residentMegabytes = 0;  // of the whole process, every client together
  size_t objects = 0, components = 0, views = 0, bodies = 0, sequences = 0;
};

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

size_t objectsUnder(const SceneObject& object) {
  size_t count = 1;
  for (const Ref<SceneObject>& child : object.children()) count += objectsUnder(*child);
  return count;
}

/// The current client's live objects and components, views, physics bodies and colliders, sequences and calls.
void addCounts(Sample& sample) {
  for (const std::unique_ptr<SceneObject>& root : world().roots()) sample.objects += objectsUnder(*root);
  for (const Roster<Component>& roster : world().componentsByType()) sample.components += roster.size();
  sample.views += findAll<NetworkView>().size();
  sample.bodies += findAll<RigidBody>().size() + findAll<Collider>().size();
  sample.sequences += scheduler().sequenceCount() + scheduler().pendingCallCount();
}

/// The most that a stretch of the run held of one measure.
template <class Measure>
double most(const std::vector<Sample>& samples, size_t from, size_t to, Measure measure) {
  double found = 0;
  for (size_t i = from; i < to; ++i) found = std::max(found, static_cast<double>(measure(samples[i])));
  return found;
}

using Soak = MatchParty;

TEST_F(Soak, ARoomPlayedForLongWithRestartsLevelsOff) {
  // KELVARD_ABUSE_ROUNDS asks for the hour; every build plays a few minutes.
  const int minutes = std::getenv("KELVARD_ABUSE_ROUNDS") ? 60 : 6;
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
    Sample sample{.residentMegabytes = residentMegabytes()};
    for (const int client : clients) {
      as(client);
      addCounts(sample);
    }
    samples.push_back(sample);
    std::printf("minute %2d: %7.1f MB  %6zu objects  %6zu components  %4zu views  %5zu bodies  %4zu sequences\n",
                minute + 1, sample.residentMegabytes, sample.objects, sample.components, sample.views, sample.bodies,
                sample.sequences);
  }

  const size_t third = samples.size() / 3;
  const struct {
    const char* name;
    double (*measure)(const Sample&);
    double slack;  // beyond a tenth more
  } measures[] = {
      {"resident memory", [](const Sample& s) { return s.residentMegabytes; }, 8},
      {"objects", [](const Sample& s) { return static_cast<double>(s.objects); }, 50},
      {"components", [](const Sample& s) { return static_cast<double>(s.components); }, 200},
      {"network views", [](const Sample& s) { return static_cast<double>(s.views); }, 6},
      {"physics bodies", [](const Sample& s) { return static_cast<double>(s.bodies); }, 30},
      {"sequences and calls", [](const Sample& s) { return static_cast<double>(s.sequences); }, 20},
  };
  for (const auto& [name, measure, slack] : measures) {
    const double middle = most(samples, third, 2 * third, measure),
                 last = most(samples, 2 * third, samples.size(), measure);
    std::printf("%s: first third %.1f, middle %.1f, last %.1f\n", name, most(samples, 0, third, measure), middle, last);
    EXPECT_LE(last, middle * 1.1 + slack) << name << " grows through the run";
  }
  as(clients[0]);
  EXPECT_TRUE(network().inRoom() && RoomMultiplayerMenu::instance) << "the room still plays";
}

}  // namespace
}  // namespace kelvard
