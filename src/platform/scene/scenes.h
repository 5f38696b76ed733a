#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// A load that takes a frame or more, so that a notice can be shown first. A sequence can `co_await` it.
class SceneLoad {
 public:
  struct State {
    std::string scene;
    bool held = false;
    bool done = false;
  };

  SceneLoad() = default;
  explicit SceneLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

  /// True for no load at all, and for one that a later load replaced.
  bool isDone() const { return !state_ || state_->done; }
  /// While it is held, the old scene stays.
  void hold(bool held);
  Wait operator co_await() const;

 private:
  std::shared_ptr<State> state_;
};

/// Which scene is loaded. A scene's name is its file's, anywhere below `content/scenes/`.
class Scenes {
 public:
  const std::string& current() const { return current_; }
  /// The place in the list `scenes` of the settings, or -1.
  int currentIndex() const;
  bool exists(std::string_view name) const;

  /// Takes effect at the end of the frame; the last request wins. An unknown scene is logged as an error.
  void load(std::string_view name);
  void load(int index);
  SceneLoad loadAsync(std::string_view name);

  /// Called after a scene's objects have woken and before their first frames, for as long as `owner` lives.
  void onLoaded(Component& owner, std::function<void(const std::string& scene)> handler);

  /// For the frame loop.
  void applyPendingLoad();

 private:
  struct Handler {
    Ref<Component> owner;
    std::function<void(const std::string&)> body;
  };

  SceneLoad request(std::string_view name, int frames);
  void replaceScene(const std::string& name);

  std::string current_;
  std::shared_ptr<SceneLoad::State> pending_;
  int framesToWait_ = 0;
  std::vector<Handler> handlers_;
};

Scenes& scenes();

}  // namespace kelvard
