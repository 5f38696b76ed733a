#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/scene/component.h"
#include "playtest/script.h"

namespace kelvard {

/// What a script points at: `"text"`, `name=OBJECT`, `tag=TAG`, `TYPE` or `TYPE.FIELD=VALUE`. It is looked for in the
/// current application.
class Thing {
 public:
  explicit Thing(Word word) : word_(std::move(word)) {}

  const std::string& spelling() const { return word_.text; }
  int count() const;
  /// The middle of the first one that a finger would reach.
  std::optional<Vec2> touchPoint() const;
  /// Scrolls the lists around the first one that is in a list.
  void bringIntoView() const;
  /// The objects that it names; none for a text.
  std::vector<Ref<SceneObject>> objects() const {
    return word_.quoted ? std::vector<Ref<SceneObject>>() : matchingObjects();
  }

 private:
  struct Match {
    Ref<SceneObject> object;  // empty for a text of the GUI pass
    std::optional<Rect> screenRect;
  };

  std::vector<Match> matches() const;
  std::vector<Match> matchingTexts() const;
  std::vector<Ref<SceneObject>> matchingObjects() const;

  Word word_;
};

/// Parents before their children.
std::vector<Ref<SceneObject>> activeObjects();

}  // namespace kelvard
