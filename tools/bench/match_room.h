#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "playtest/playthrough.h"

namespace kelvard {

class FrameTimes;

/// Fourteen players who have come through the lobby into one team match in the town, half on each side. The first
/// made the room and is its master. Once they play, each fights the nearest of the other side, on and on.
class MatchRoom {
 public:
  static constexpr int kPlayers = 14;
  static constexpr double kFrame = 1.0 / 60;

  MatchRoom();
  ~MatchRoom();

  /// Everyone joins and takes a side; throws if any step does not come about.
  void fill();
  /// Two players of each side take a jeep each, two of them the lanes' own and two more that the master brings, and
  /// drive round and round; they fight no more. Throws if any does not get in.
  void takeTheWheel();
  /// Every client runs so many frames; the master's are timed if `times` is given.
  void run(int frames, FrameTimes* times = nullptr);

  /// From the room service, datagram headers included, by the second player, who is not the master.
  size_t bytesReceivedByAGuest();
  /// From now on, the guest's download is also counted by what each message is: whose stream, which call, what else.
  void breakDownTheDownload();
  /// What the breakdown has counted, a second, to the standard error.
  void printBreakdown(double seconds) const;
  /// The score and what went wrong, for the reader to judge the run by.
  void printTally();

  Playthrough& play() { return play_; }

 private:
  void keepFighting(int frame);

  struct Share {
    size_t bytes = 0;
    size_t messages = 0;
    std::set<int> views;
  };

  Playthrough play_;
  std::map<std::string, Share> download_;  // by kind of message
  int drivers_ = 0;                        // the players after the master who drive
  int errors_ = 0;
};

}  // namespace kelvard
