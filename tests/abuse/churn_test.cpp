#include <map>
#include <random>
#include <set>

#include "abuse/long_form.h"
#include "match/connect/game_modes.h"
#include "match/director/call_names.h"
#include "match/match_party.h"
#include "platform/input/input.h"
#include "platform/net/network_view.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "player/body/call_names.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "vehicles/network/player_sync.h"
#include "vehicles/network/vehicle_behaviour.h"

// Players who join, play, leave and crash at random, the room's master among them, over a slow line that loses a
// tenth of what it carries, through several matches of each online mode. Whoever remains sees the same room as the
// others, and each match still ends and gives way to the next.

namespace kelvard {
namespace {

struct Mode {
  const char* name;
  const char* map;
};

/// What one client makes of the room, in the terms of its scoreboard.
struct RoomView {
  std::set<std::string> players;
  std::map<std::string, std::string> teams;
  std::map<std::string, std::pair<int, int>> scores;  // kills and deaths
  std::map<std::string, int> seats;                   // rider to vehicle view
  bool operator==(const RoomView&) const = default;
};

std::string describe(const RoomView& view) {
  std::string text;
  for (const auto& [nick, team] : view.teams) {
    const auto score = view.scores.find(nick);
    text += nick + "(" + team + " " +
            (score == view.scores.end() ? "-" : fmt::format("{}/{}", score->second.first, score->second.second)) + ") ";
  }
  for (const auto& [nick, score] : view.scores) {
    if (!view.teams.contains(nick)) text += fmt::format("{}(not here {}/{}) ", nick, score.first, score.second);
  }
  for (const auto& [rider, vehicle] : view.seats) text += fmt::format("{} in {} ", rider, vehicle);
  return text;
}

class Churn : public MatchParty, public testing::WithParamInterface<Mode> {
 protected:
  struct Seat {
    int client;
    std::string nick;
  };

  RoomSetUp setUp() const {
    RoomSetUp setUp{.gameMode = GetParam().name, .maxKills = 50, .map = GetParam().map};
    setUp.properties = {{std::string(room_keys::Zombies), Value(std::in_place, 2)},
                        {std::string(room_keys::Soldiers), Value(std::in_place, 2)},
                        {std::string(room_keys::ObjectsToSpawn), Value(std::in_place, 3)},
                        {std::string(room_keys::MaxAiPerPlayer), Value(std::in_place, 2)}};
    return setUp;
  }

  void join() {
    const std::string nick = fmt::format("p{}", joined_++);
    const int client = enter(nick, setUp());
    if (!network().inRoom()) return;  // the room was gone, as when its last player crashed
    playing_.push_back({client, nick});
    director().ContinueAsHuman();
  }

  /// Leaves as the menu does, or dies as a killed process, whose errors nobody would have seen.
  void drop(size_t which, bool crash) {
    const Seat seat = playing_[which];
    playing_.erase(playing_.begin() + static_cast<long>(which));
    as(seat.client);
    if (crash) {
      SimulatedServices::unplug(clients_[seat.client]->devices());
      clients_[seat.client]->abandon();
    } else {
      network().leaveRoom();
      runFor(0.3);
    }
    const size_t errors = errors_.size();
    if (!playing_.empty()) as(playing_.front().client);
    clients_[seat.client].reset();
    if (crash) errors_.resize(std::min(errors, errors_.size()));
  }

  /// A few seconds of one player's play: walking and firing on the keys, a shot that lands on somebody, a seat.
  void play(const Seat& seat) {
    as(seat.client);
    if (!RoomMultiplayerMenu::instance || director().gameOver) return;
    if (!director().Player) director().ContinueAsHuman();
    std::uniform_int_distribution<int> percent(0, 99);
    input().post(KeyEvent{Key::W, percent(random_) < 60});
    input().post(KeyEvent{Key::Mouse0, percent(random_) < 50});
    input().post(MouseMoveEvent{{}, Vec2(percent(random_) - 50, 0)});
    const std::string& mine = network().playerProperties().getString(key::TeamName);
    const bool teams = isTeamMode(director().gameMode);
    std::vector<Ref<SceneObject>> others;
    for (const NetworkPlayer& player : network().players()) {
      const Ref<SceneObject> body = bodyOf(player.nickName());
      if (player == network().localPlayer() || !body) continue;
      if (teams && player.properties().getString(key::TeamName) == mine) continue;
      others.push_back(body);
    }
    if (!others.empty() && percent(random_) < 50) {
      const Ref<SceneObject> victim = others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(random_)];
      if (const Ref<PlayerDamage> damage = victim->get<PlayerDamage>()) damage->TotalDamage(percent(random_) * 2.f);
    }
    if (percent(random_) < 15) takeASeat();
  }

  /// What pressing E at a free vehicle sends.
  void takeASeat() {
    const Ref<PlayerNetworkController> me = PlayerNetworkController::myPlayer.get();
    if (!me) return;
    for (const Ref<VehicleBehaviour>& vehicle : findAll<VehicleBehaviour>()) {
      const Ref<NetworkView> view = vehicle->get<NetworkView>();
      if (vehicle->PlayerInside || !view) continue;
      NetworkView& body = me->view();
      body.call(calls::AskingForVehicle, RemoteCallTarget::MasterClient, body.owner().actorNumber(), view->viewId);
      body.call(calls::SetOnVehicle, RemoteCallTarget::AllViaServer, network().localPlayer().actorNumber(),
                view->viewId);
      return;
    }
  }

  static RoomView look() {
    RoomView seen;
    for (const NetworkPlayer& player : network().players()) {
      seen.players.insert(player.nickName());
      seen.teams[player.nickName()] = player.properties().getString(key::TeamName);
    }
    for (const auto& [nick, row] : director().playerData) seen.scores[nick] = {row.kills(), row.deaths()};
    for (const auto& [body, vehicle] : PlayerSync::GetPlayersInVehicle()) {
      const Ref<NetworkView> view = NetworkView::find(body);
      seen.seats[view ? view->object().name() : fmt::format("view {}", body)] = vehicle;
    }
    return seen;
  }

  /// After a quiet spell, every remaining client sees the same room. Room enemies still kill now and then, so news
  /// may be on its way at any one moment: a difference must outlast a few seconds to count.
  void expectAgreement(const std::string& when) {
    runFor(6);
    ASSERT_FALSE(playing_.empty());
    std::string difference;
    for (int look = 0; look < 10; ++look) {
      difference = differenceInViews(when);
      if (difference.empty()) return;
      runFor(0.5);
    }
    ADD_FAILURE() << difference;
  }

  /// Empty when every remaining client in the room sees what the first one sees, with everybody in it.
  std::string differenceInViews(const std::string& when) {
    as(playing_.front().client);
    const RoomView first = look();
    for (const Seat& seat : playing_) {
      as(seat.client);
      if (!network().inRoom()) return fmt::format("{}: {} is out of the room", when, seat.nick);
      const RoomView seen = look();
      if (seen != first || seen.players.size() != playing_.size()) {
        return fmt::format("{}: {} sees {}\n  and {} sees {}\n  of {} who play", when, seat.nick, describe(seen),
                           playing_.front().nick, describe(first), playing_.size());
      }
    }
    return {};
  }

  /// What decides the match on its master, as the mode's own rule does when it is met.
  void endTheMatch() {
    for (const Seat& seat : playing_) {
      as(seat.client);
      if (!network().isMasterClient()) continue;
      const std::string mode = GetParam().name;
      NetworkView& view = director().view();
      if (mode == modes::GunGame) {
        director().GameOverGunGame();
      } else if (mode == modes::FindObject) {
        director().GameOverFindObject();
      } else if (mode == modes::PropHunt) {
        director().EndPropHunt();
      } else if (mode == modes::WaveZombies) {
        director().GameOver();
      } else if (mode == modes::Zombies) {
        view.call(calls::End, RemoteCallTarget::AllBuffered, network().time());
      } else {
        // The kill limit, a boss down, or in the campaign the squad lost.
        view.call(calls::NewGameOver, RemoteCallTarget::All, mode != modes::ClearArea);
      }
      return;
    }
    FAIL() << "nobody is the master";
  }

  /// Every remaining client shows a result, and then plays the next match on a map loaded anew. False when the
  /// match was the last of a campaign, after which everybody is back at the main menu.
  bool expectTheNextMatch(int match) {
    std::vector<Ref<RoomMultiplayerMenu>> ended;
    bool last = false;
    for (const Seat& seat : playing_) {
      as(seat.client);
      runUntil([] { return RoomMultiplayerMenu::instance && director().gameOver; }, 8);
      EXPECT_TRUE(RoomMultiplayerMenu::instance && director().gameOver)
          << seat.nick << " sees match " << match << " end";
      ended.push_back(RoomMultiplayerMenu::instance);
      last = last || (GetParam().name == modes::ClearArea && ended.back() && ended.back()->nextMap.empty());
    }
    for (size_t i = 0; i < playing_.size(); ++i) {
      as(playing_[i].client);
      if (last) {
        runUntil([] { return scenes().current() == "Main"; }, 30);
        EXPECT_FALSE(network().inRoom()) << playing_[i].nick << " left the room with the campaign's end";
        continue;
      }
      const Ref<RoomMultiplayerMenu>& old = ended[i];
      const auto started = [&] {
        return !old && RoomMultiplayerMenu::instance && !director().gameOver && !director().delayAction;
      };
      runUntil(started, 30);
      EXPECT_TRUE(started()) << playing_[i].nick << " plays match " << match + 1;
      if (started()) director().ContinueAsHuman();
    }
    return !last;
  }

  std::mt19937_64 random_{std::hash<std::string>()(GetParam().name)};
  std::vector<Seat> playing_;
  int joined_ = 0;
};

TEST_P(Churn, ThoseWhoRemainAgreeAndEveryMatchEnds) {
  for (int i = 0; i < 3; ++i) join();
  services_.setConditions({.delay = 0.15, .loss = 0.1});
  std::uniform_int_distribution<int> percent(0, 99);
  const int events = rounds(8);
  for (int match = 0; match < 3; ++match) {
    for (int event = 0; event < events; ++event) {
      const int roll = percent(random_);
      if (roll < 15 && playing_.size() < 6) {
        join();
      } else if (roll < 30 && playing_.size() > 2) {
        drop(std::uniform_int_distribution<size_t>(0, playing_.size() - 1)(random_), roll < 23);
      } else {
        for (const Seat& seat : playing_) play(seat);
      }
      runFor(0.5 + percent(random_) / 50.0);
    }
    // The master is dropped once a match, by crash and by leaving in turn.
    for (size_t i = 0; i < playing_.size() && playing_.size() > 2; ++i) {
      as(playing_[i].client);
      if (network().isMasterClient()) {
        drop(i, match % 2 == 0);
        break;
      }
    }
    // A silent master is found out by the service's timeout, after which another one takes over.
    runFor(12);
    for (const Seat& seat : playing_) {
      as(seat.client);
      input().post(KeyEvent{Key::W, false});
      input().post(KeyEvent{Key::Mouse0, false});
    }
    expectAgreement(fmt::format("in match {}", match));
    endTheMatch();
    if (!expectTheNextMatch(match)) break;
    expectAgreement(fmt::format("at the start of match {}", match + 1));
  }
}

std::string nameOf(const testing::TestParamInfo<Mode>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Modes, Churn,
                         testing::Values(Mode{"DM", "Empire"}, Mode{"TDM", "Empire"}, Mode{"GunGame", "Empire"},
                                         Mode{"Zombies", "Empire"}, Mode{"PropHunt", "Empire"},
                                         Mode{"FindObject", "Empire"}, Mode{"ClearArea", "Empire"},
                                         Mode{"WaveZombies", "Harbor"}, Mode{"YouVsZombie", "Empire"},
                                         Mode{"YouVsSoldier", "Outpost"}),
                         nameOf);

}  // namespace
}  // namespace kelvard
