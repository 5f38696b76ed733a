#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/clip_state.h"
#include "platform/animation/pose_mixer.h"

namespace kelvard {

inline constexpr float kDefaultFade = 0.3f;  // seconds

/// Plays clips on the nodes below its object, which holds the model. Clips are known by their bare names, and asking
/// for one that it lacks does nothing.
///
///     ClipPlayer: {model: figures/soldier, clip: Idle, wrapMode: Loop}
///     ClipPlayer: {keyframes: {Show: [{path: Panel, channel: Scale, keys: [[0, 0, 0, 0], [0.2, 1, 1, 1]]}]}}
class ClipPlayer final : public Component {
 public:
  /// A track written in content, for what has no model.
  struct KeyedTrack {
    std::string path;  // empty for the player's own object
    AnimationClip::Track::Channel channel = AnimationClip::Track::Channel::Position;
    std::vector<Vec4> keys;  // time, x, y, z; rotations as Euler angles

    static void describe(Type<KeyedTrack>& type);
  };

  static constexpr bool kWakesEarly = true;

  /// The clips come from these three, read when one is first asked for: all of a model's, single ones, written ones.
  Asset<Model> model;
  std::vector<Asset<AnimationClip>> clips;
  std::map<std::string, std::vector<KeyedTrack>> keyframes;
  /// The default clip, which starts whenever the player is switched on unless `playAutomatically` is off.
  std::string clip;
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Once;

  static void describe(Type<ClipPlayer>& type);

  /// Null if there is no such clip. It lives as long as the player.
  ClipState* state(std::string_view name);
  /// Whether its fields name such a clip; for checking content.
  bool offers(const std::string& name) const;
  /// Gives the state of that name if there is one already.
  ClipState& addClip(const Asset<AnimationClip>& added);

  /// At once, in place of the others of its layer. A clip that is playing goes on from where it is.
  bool play(std::string_view name);
  /// Fades it in and the others of its layer out. It may be called every frame.
  bool crossFade(std::string_view name, float duration = kDefaultFade);
  /// Cross-fades to it as the clips of its layer and those queued earlier end; looping clips are not waited for.
  /// `play`, `crossFade` and `stop` drop what is queued on their layer.
  ClipState* crossFadeQueued(std::string_view name, float duration = kDefaultFade);
  /// Stopping rewinds. The nodes stay as they are until another clip moves them.
  void stop();
  void stop(std::string_view name);
  void rewind(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  /// For the frame loop: advances every running player of the current application and poses its nodes.
  static void animateAll();

 private:
  struct QueuedFade {
    ClipState* state;
    float duration;
  };

  void onEnable() override;
  void onDisable() override;
  void validate() const override;

  void collectClips();
  ClipState* findState(std::string_view name) const;
  Ref<SceneObject> nodeAt(const std::string& path) const;
  void fadeIn(ClipState& incoming, float duration);
  void dropQueued(int layer);
  void startQueued();
  bool isDueOn(int layer, float fade) const;
  void releaseStoppedClips();
  void animate(float elapsed);
  void bind(ClipState& clipState);
  void pose();

  std::vector<std::unique_ptr<ClipState>> states_;
  std::vector<ClipState*> shown_;  // those that play or still have weight
  std::vector<QueuedFade> queue_;
  PoseMixer mixer_;
  bool collected_ = false;
  RosterPlace place_;
};

}  // namespace kelvard
