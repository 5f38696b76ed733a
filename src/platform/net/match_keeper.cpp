/*
 * Compares this client's match number with the master's: takePart loads the master's scene after a
 * lasting gap, and enterScene settles the number that is announced to the room.
 */
#include "platform/net/match_keeper.h"

#include "platform/net/room_link.h"
#include "platform/scene/scenes.h"

namespace kelvard {

MatchKeeper& matchKeeper() {
  static Static<MatchKeeper> keeper;
  return *keeper;
}

void MatchKeeper::join(int match) {
  *this = {};
  match_ = masterMatch_.number = match;
}

void MatchKeeper::takePart() {
  hasTakenPart_ = true;
  // Agreement or an outstanding answer restarts the wait, so only an unbroken gap of 8 seconds
  // leads to a load.
  if (match_ == masterMatch_.number || !isInStep()) return apartSince_.reset();
  if (!apartSince_) apartSince_ = realTime();
  if (isCatchingUp_ || realTime() - *apartSince_ < kCatchUpSeconds || !scenes().exists(masterMatch_.scene)) return;
  logInfo("The room has moved on to another match; loading {}", masterMatch_.scene);
  isCatchingUp_ = true;
  scenes().load(masterMatch_.scene);
}

void MatchKeeper::enterScene(const std::string& scene) {
  if (hasTakenPart_) {
    const bool follows = std::exchange(isCatchingUp_, false) && match_ != masterMatch_.number;
    match_ = follows ? masterMatch_.number : std::max(wire::raised(match_, 1), masterMatch_.number);
    ++unanswered_;
  }
  roomLink().send(wire::EnterMatch{match_, scene});
}

}  // namespace kelvard
