/*
 * Runs one client per round for 400 random steps, with the round's number seeding both the
 * Playthrough and the Monkey. The Monkey looks at the client through play_.inside, sends it input
 * with post, and keeps its latest steps as text. A PlayFailure thrown on the way ends that round
 * alone: the test reports the seed and those steps, then goes on to the next seed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

#include "abuse/long_form.h"
#include "ai/offline/single_player_game_manager.h"
#include "app/component_types.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/temporary_folder.h"
#include "platform/ui/control.h"
#include "platform/ui/inspection.h"
#include "playtest/playthrough.h"
#include "playtest/script.h"
#include "playtest/script_player.h"

// Taps on whatever can be tapped, taps anywhere and keys of every kind, by chance, from the first screen through the
// menus and into whatever match they lead to. No client may log an error, and no screen outside a match may leave
// the player with nothing to press.

namespace kelvard {
namespace {

constexpr Key kKeys[] = {Key::W,           Key::A,      Key::S,     Key::D,      Key::Space,  Key::Tab,
                         Key::Escape,      Key::Return, Key::E,     Key::R,      Key::F,      Key::G,
                         Key::C,           Key::Q,      Key::P,     Key::Digit1, Key::Digit2, Key::LeftShift,
                         Key::LeftControl, Key::Mouse0, Key::Mouse1};

/// The middles of the controls that a finger could press now.
std::vector<Vec2> reachableControls() {
  // Being interactable is not enough. The control also needs a rectangle on the screen, and a
  // touch at its middle has to reach it, so one whose middle is covered is left out even if an
  // edge is free.
  std::vector<Vec2> points;
  for (const Ref<Control>& control : findAll<Control>()) {
    if (!control->interactable) continue;
    const std::optional<Rect> rect = screenRectOf(control->object());
    if (!rect) continue;
    const Vec2 middle = rect->center();
    if (touchReaches(middle, control->object())) points.push_back(middle);
  }
  return points;
}

// The scene name is searched for a substring, so any scene with "Drift" in its name counts as play
// even when neither manager exists.
bool inPlay() {
  return RoomMultiplayerMenu::instance || SinglePlayerGameManager::Instance ||
         scenes().current().find("Drift") != std::string::npos;
}

class Monkey {
 public:
  Monkey(Playthrough& play, uint64_t seed) : play_(play), random_(seed) {}

  void step() {
    // An earlier tap or key may have ended the client. Bringing it back takes up the whole step,
    // so nothing is pressed until the next one.
    if (!play_.client().isRunning()) {
      note("relaunch");
      return play_.relaunch();
    }
    const int choice = below(100);
    // When no control is reachable the code falls through, and a choice below 65 is also below 85,
    // so a roll of 40 becomes a tap anywhere. Keys come from 85 to 99 only.
    if (choice < 65) {
      const std::vector<Vec2> controls = play_.inside(reachableControls);
      if (!controls.empty()) return tap(controls[below(controls.size())], "a control");
    }
    if (choice < 85) {
      const Resolution screen = play_.options().screenSize;
      return tap(Vec2(below(screen.width), below(screen.height)), "anywhere");
    }
    const Key key = kKeys[below(std::size(kKeys))];
    note("key " + std::string(keyName(key)));
    play_.post(KeyEvent{key, true});
    // Holds the key for 0.05 to 0.44 seconds. The client may stop during that time, hence the
    // check before the release is posted.
    play_.wait(0.05 + below(40) / 100.0);
    if (play_.client().isRunning()) play_.post(KeyEvent{key, false});
  }

  /// Outside a match, a screen with nothing to press for a few looks is one that the player cannot leave.
  void lookForAWayOut() {
    if (!play_.client().isRunning()) return;
    const bool stuck =
        play_.inside([] { return !inPlay() && reachableControls().empty() && !touchReachesGuiButton({}); });
    // Only looks in a row count: one look that finds something to press sets the count back to 0.
    // With a look every five steps, the fourth bad one comes 15 steps after the first.
    looksStuck_ = stuck ? looksStuck_ + 1 : 0;
    if (looksStuck_ >= 4) {
      throw PlayFailure("nothing to press in " + play_.inside([] { return scenes().current(); }));
    }
  }

  std::string lastSteps() const {
    std::string text;
    for (const std::string& line : steps_) text += "  " + line + "\n";
    return text;
  }

  const std::set<std::string>& scenesSeen() const { return seen_; }

  void note(std::string line) {
    steps_.push_back(std::move(line));
    if (steps_.size() > 12) steps_.pop_front();
  }

 private:
  // Gives 0 to n - 1. n must be at least 1, because 0 would make the range run from 0 to -1;
  // step() therefore checks for an empty list before it draws from it.
  int below(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(random_); }

  void tap(Vec2 point, const std::string& what) {
    // Read before the touch, because the touch itself may load another scene.
    const std::string scene = play_.inside([] { return scenes().current(); });
    seen_.insert(scene);
    note(scene + ": tap " + what + " at " + std::to_string(static_cast<int>(point.x)) + "," +
         std::to_string(static_cast<int>(point.y)));
    play_.post(TouchEvent{TouchEvent::Kind::Down, 0, point});
    // The press alone can end the client, so the release and the wait are each guarded anew.
    if (play_.client().isRunning()) play_.post(TouchEvent{TouchEvent::Kind::Up, 0, point});
    if (play_.client().isRunning()) play_.wait(0.1 + below(90) / 100.0);
  }

  Playthrough& play_;
  std::mt19937_64 random_;
  std::deque<std::string> steps_;
  int looksStuck_ = 0;
  std::set<std::string> seen_;
};

const std::filesystem::path kPlayFolder = KELVARD_PLAY_FOLDER;
constexpr const char* kModeButtons[] = {"Deathmatch", "Teams",      "Gun game", "Infection",  "Prop hunt",
                                        "Find it",    "Clear area", "Waves",    "Vs zombies", "Vs soldiers"};

TEST(RandomPlay, TapsAndKeysLogNoErrorAndNeverStrandThePlayer) {
  const TemporaryFolder folder;
  std::ostringstream report;
  // The qualifier is needed: the variable being declared already hides the function of the same
  // name in its own initialiser.
  const int rounds = kelvard::rounds(4);
  for (int seed = 1; seed <= rounds; ++seed) {
    Playthrough play(shippedContent(), {.seed = static_cast<uint64_t>(seed)});
    Monkey monkey(play, seed);
    try {
      play.select("monkey");
      play.wait(3);
      // Every other run starts in a room of one of the online modes, which random taps seldom reach on their own.
      if (seed % 2 == 0) {
        // Seed 2 gives index 1, "Teams", and seed 4 gives index 2, "Gun game"; "Deathmatch" at
        // index 0 first comes up at seed 20.
        const std::string mode = kModeButtons[(seed / 2) % std::size(kModeButtons)];
        // A script that fails here leaves the whole test, not just this round, since ASSERT_TRUE
        // returns from the test body.
        ASSERT_TRUE(playScript(
            folder.write("into_room.play", "client monkey\ninclude " + (kPlayFolder / "match/new_room.play").string() +
                                               "\ntap \"" + mode + "\"\ntap \"Create room\"\nwait 5\n"),
            play, report, false))
            << report.str();
        monkey.note("in a room of " + mode);
      }
      for (int step = 0; step < 400; ++step) {
        monkey.step();
        if (step % 5 == 4) monkey.lookForAWayOut();
      }
    } catch (const PlayFailure& failure) {
      ADD_FAILURE() << "seed " << seed << ": " << failure.what() << "\nafter:\n" << monkey.lastSteps();
    }
    if (std::getenv("SHOWME")) {
      for (const std::string& scene : monkey.scenesSeen()) std::printf("%d saw %s\n", seed, scene.c_str());
    }
  }
}

}  // namespace
}  // namespace kelvard
