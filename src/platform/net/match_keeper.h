#pragma once

#include <optional>
#include <string>

#include "protocol/messages.h"

namespace kelvard {

/// Keeps this client in the same match as its room. Clients reload the map one by one, so the server keeps each match's
/// objects and calls apart, and a client says when it moves on.
class MatchKeeper {
 public:
  /// A client that is in another match than the master for this long has missed the restart, and loads the master's
  /// map.
  static constexpr double kCatchUpSeconds = 8;

  void join(int match);
  /// Each frame in which the room's messages are handled.
  void takePart();
  void enterScene(const std::string& scene);

  void noteMasterMatch(const wire::EnterMatch& match) { masterMatch_ = match; }
  void noteAnswer() { unanswered_ = std::max(unanswered_ - 1, 0); }
  /// False while messages of the last match may still arrive.
  bool isInStep() const { return unanswered_ == 0; }

 private:
  int match_ = 0;
  wire::EnterMatch masterMatch_;
  int unanswered_ = 0;
  /// Until then, loading a scene is the joiner arriving on the map and begins no new match.
  bool hasTakenPart_ = false;
  std::optional<double> apartSince_;
  bool isCatchingUp_ = false;
};

MatchKeeper& matchKeeper();

}  // namespace kelvard
