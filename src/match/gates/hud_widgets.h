#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Small interface behaviours of the match: markers and texts that follow the world, a news ticker, a countdown, a
// map vote and the reload spinner.

namespace kelvard {

/// A number that rises from a struck object and fades: "+ $" and the money that the hit earned.
class FloatingText final : public Component {
 public:
  Ref<SceneObject> anchorGo;
  float speed = 1;           // of the drift towards its final offset, per second
  float fadeSpeed = 1;       // of the fade, per second
  float offsetDistance = 1;  // metres that it drifts from the anchor

  static void describe(Type<FloatingText>& type);

 private:
  void onWake() override;
  void onPhysicsStep() override;

  Vec3 finalOffset_, currentOffset_;
  float alpha_ = 1;
};

/// Shows a text over a struck object, three at most at a time; from the room director's template, or the offline
/// match's.
void showFloatingText(SceneObject& struck, const std::string& shown, const Template& text,
                      const Ref<SceneObject>& canvas);
/// The floating text of a hit that earns money: "+ $" and the amount.
void showFloatingMoney(SceneObject& struck, int amount, const Template& text, const Ref<SceneObject>& canvas);

/// A marker on the screen over a world object, shown while the object is in view.
class FloatingImage final : public Component {
 public:
  Ref<SceneObject> anchorGo;
  Vec3 offset;  // metres above the anchor's place
  /// Hidden too while something stands between it and the local player.
  bool DontShowWhenBlocked = false;

  static void describe(Type<FloatingImage>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  bool isVisible() const;
  void show(bool shown);
};

/// Waits, then drifts up its height and goes.
class FloatAwayAndDieUI final : public Component {
 public:
  float lifeExpecancyInSeconds = 5;
  float lifeExpecancyInPixelsOrWhatever = 30;  // canvas units that it rises
  float speed = 8;                             // canvas units a second

  static void describe(Type<FloatAwayAndDieUI>& type);

 private:
  void onFirstFrame() override { start(floatAway()); }
  TimedSequence floatAway();
};

/// A ticker of news lines that scroll up one after the other in a column.
class BBCNewsReel final : public Component {
 public:
  float lifeTime = 5;  // seconds that a line stands
  std::vector<std::string> news;
  Template line;  // a label; its first text takes the news

  static void describe(Type<BBCNewsReel>& type);

 private:
  void onEnable() override;
  TimedSequence cycle();
  void addLine();

  size_t index_ = 0;
};

/// Counts down on its label, then hides its object.
class Timer final : public Component {
 public:
  int timeToStartAt = 10;  // seconds

  static void describe(Type<Timer>& type);

 private:
  void onEnable() override { start(countDown()); }
  void onDisable() override { stopSequences(); }
  TimedSequence countDown();
};

/// A button of the map vote: the local player's "Vote", its tick and how many voted for this map.
class VoteForMap final : public Component {
 public:
  std::string mapName;
  Ref<Text> voteCountText;
  Ref<SceneObject> tickImage;

  static void describe(Type<VoteForMap>& type);

  void VoteForThisMap();

 private:
  void onEnable() override;
  void onFrame() override;
};

/// Turns its object a degree each frame, while something loads or reloads.
class ReloadingSpriteBehaviour final : public Component {
 private:
  void onFrame() override;
};

/// Points an arrow at its target: the nearest object that carries one of `tags`, or the one it was given. A world arrow
/// turns in the world; an arrow on the screen turns about its middle, by where the target lies from the way the main
/// camera looks.
class r_ArrowController final : public Component {
 public:
  /// Which of the arrow's angles follow the target; the roll is always 0.
  enum class m_FollowMode { Vertical, Horizontal, Both };

  Ref<SceneObject> m_Arrow;
  Ref<SceneObject> m_Target;
  std::vector<std::string> tags;
  m_FollowMode m_FollowOption = m_FollowMode::Horizontal;

  static void describe(Type<r_ArrowController>& type);

  void SetLookAtTarget(Ref<SceneObject> target) { m_Target = std::move(target); }
  /// Turns the arrow along a direction in the world, for a way that is not straight at an object.
  void pointAlong(Vec3 toward);
  /// Where the arrow is turned from: the main camera for an arrow on the screen.
  Vec3 origin() const;

 private:
  void onFrame() override;
  void takeNearestTagged();
  bool onScreen() const;
};

/// Off unless the local client owns the view on its object's root.
class DisableIfNotMaster final : public Component {
 private:
  void onFirstFrame() override;
};

/// Music of the offline matches other than the wave mode: it plays there, and goes elsewhere.
class PlayIfOfflineAndNotWave final : public Component {
 private:
  void onFirstFrame() override;
};

/// A stand-in that a scene holds only while it is edited.
class ICEDestroyFakePlayer final : public Component {
 private:
  void onWake() override { destroy(object()); }
};

}  // namespace kelvard
