#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// Calls that content binds to something that happens: one, or a list.
///
///     onClick: {object: Lobby, call: RoomList.Refresh}
///     onClick: [{object: Shop, call: setActive, argument: true}, {call: Slider.setEnabled, argument: false}]
///
/// Without `object`, the nearest object from here upward that has the component is meant. Every object has
/// `setActive` and every component `setEnabled`. A call without `argument` is given the event's own value, if its
/// method takes one.
class Event {
 public:
  struct Call {
    Ref<Entity> target;
    std::string method;
    Value argument;
  };

  void invoke(const Value& value = {}) const;
  /// A listener in code, for as long as `owner` lives. Copies of the object do not get it.
  void listen(Component& owner, std::function<void(const Value&)> listener);

  std::vector<Call> calls;

 private:
  struct Listener {
    Ref<Component> owner;
    std::function<void(const Value&)> body;
  };

  std::vector<Listener> listeners_;
};

}  // namespace kelvard
