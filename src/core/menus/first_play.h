#pragma once

#include "platform/scene/objects.h"
#include "platform/scene/type.h"

namespace kelvard {

/// A greeting for the very first run; once dismissed it never shows again.
class FirstPlayPanel final : public Component {
 public:
  void firstTimePlay();

  static void describe(Type<FirstPlayPanel>& type) { type.method("firstTimePlay", &FirstPlayPanel::firstTimePlay); }

 private:
  void onEnable() override;
};

/// Keeps its object hidden until the player has finished a match, online or against the computer: what it holds is
/// for a player who has played, such as the rating prompt.
class AfterFirstMatch final : public Component {
 public:
  static void describe(Type<AfterFirstMatch>&) {}

 private:
  void onEnable() override;
};

/// Shows `toActivate` once the first-play greeting has been dismissed; its button shows it at any time.
class ActiveScriptGui final : public Component {
 public:
  static inline Static<Ref<ActiveScriptGui>> instance;
  Ref<SceneObject> toActivate;

  void Activate();

  static void describe(Type<ActiveScriptGui>& type);

 private:
  void onFirstFrame() override;
};

}  // namespace kelvard
