#pragma once

#include "platform/scene/component.h"

namespace kelvard {

/// A component that the renderer finds, while it runs, in a list of its kind.
template <class T>
class Listed : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  static Roster<T>& running() { return *running_; }

 protected:
  void onEnable() override { running().add(static_cast<T&>(*this), place_); }
  void onDisable() override { running().remove(place_); }

 private:
  static inline Static<Roster<T>> running_;

  RosterPlace place_;
};

}  // namespace kelvard
