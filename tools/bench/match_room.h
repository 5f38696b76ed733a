#pragma once

#include <memory>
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
  /// The score and what went wrong, for the reader to judge the run by.
  void printTally();

  Playthrough& play() { return play_; }

 private:
  void keepFighting(int frame);

  Playthrough play_;
  int drivers_ = 0;  // the players after the master who drive
  int errors_ = 0;
};

}  // namespace kelvard
