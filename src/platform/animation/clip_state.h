#pragma once

#include <string>
#include <vector>

#include "platform/content/model.h"
#include "platform/scene/component.h"

namespace kelvard {

/// What a clip does at its end. `Default` leaves it to the player. `Once` stops, and its last pose stays until another
/// clip takes over; `ClampForever` goes on playing that pose.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

/// One clip on one `ClipPlayer`.
class ClipState {
 public:
  float speed = 1;
  float time = 0;  // seconds of the clip
  /// A higher layer covers the lower ones wherever it moves a node.
  int layer = 0;
  WrapMode wrapMode = WrapMode::Default;

  explicit ClipState(Asset<AnimationClip> clip) : clip_(std::move(clip)) {}

  const std::string& name() const { return clip_->name; }
  float length() const { return clip_->length; }
  float weight() const { return weight_; }
  bool isPlaying() const { return playing_; }

  /// Once it has mixing roots, the clip moves only those nodes and what is below them.
  void addMixingRoot(SceneObject& root);

 private:
  friend class ClipPlayer;

  struct Binding {
    const AnimationClip::Track* track;
    int channel;  // of the player's `PoseMixer`
  };

  void start();
  void stop();
  void fadeTo(float weight, float duration);
  void advance(float elapsed, WrapMode fallback);
  bool moves(const SceneObject& node) const;
  WrapMode wrapModeOr(WrapMode fallback) const;
  bool isGone() const { return weight_ == 0 && targetWeight_ == 0; }

  Asset<AnimationClip> clip_;
  std::vector<Ref<SceneObject>> mixingRoots_;
  std::vector<Binding> bindings_;
  bool bound_ = false;
  bool playing_ = false;
  float shownTime_ = 0;  // wrapped; a stopped clip keeps it while it fades away
  float weight_ = 0;
  float targetWeight_ = 0;
  float fadeSpeed_ = 0;  // weight per second
};

}  // namespace kelvard
