/*
 * Keeps one state per clip name, blends those in `shown_` and writes the result to the nodes once
 * a frame. Callers only change clip states and the queue; the nodes move later, when `animateAll`
 * reaches the player. There `animate` starts a queued clip, releases stopped ones, advances the
 * rest and poses. `shown_` and `queue_` hold plain pointers into `states_`, which owns the clip
 * states.
 */
#include "platform/animation/clip_player.h"

#include <stdexcept>

#include "platform/scene/type.h"

namespace kelvard {
namespace {

/// How long a stopped clip takes to give way to one that plays on.
constexpr float kRelease = 0.12f;  // seconds

Roster<ClipPlayer>& runningPlayers() {
  static Static<Roster<ClipPlayer>> players;
  return *players;
}

// Turns written keys into the form of a model's clip. A key of 0.2, 1, 1, 1 on a scale track
// becomes time 0.2 with value 1, 1, 1, 0, while a rotation is stored as a quaternion. The latest
// key in any track sets the length.
Asset<AnimationClip> clipOf(const std::string& name, const std::vector<ClipPlayer::KeyedTrack>& written) {
  auto clip = std::make_shared<AnimationClip>(AnimationClip{name});
  for (const auto& [path, channel, keys] : written) {
    auto& track = clip->tracks.emplace_back(AnimationClip::Track{path, channel});
    for (const Vec4& key : keys) {
      const Vec3 value(key.y, key.z, key.w);
      const Quat turn = fromEuler(value);
      const bool turns = channel == AnimationClip::Track::Channel::Rotation;
      track.times.push_back(key.x);
      track.values.push_back(turns ? Vec4(turn.x, turn.y, turn.z, turn.w) : Vec4(value, 0));
      clip->length = std::max(clip->length, key.x);
    }
  }
  return clip;
}

}  // namespace

void ClipPlayer::KeyedTrack::describe(Type<KeyedTrack>& type) {
  type.field("path", &KeyedTrack::path).field("channel", &KeyedTrack::channel).field("keys", &KeyedTrack::keys);
}

void ClipPlayer::describe(Type<ClipPlayer>& type) {
  type.field("model", &ClipPlayer::model).field("clips", &ClipPlayer::clips).field("keyframes", &ClipPlayer::keyframes);
  type.field("clip", &ClipPlayer::clip).field("playAutomatically", &ClipPlayer::playAutomatically);
  type.field("wrapMode", &ClipPlayer::wrapMode);
}

void ClipPlayer::validate() const {
  if (!clip.empty() && !offers(clip)) throw std::invalid_argument("unknown clip '" + clip + "'");
  for (const auto& [name, tracks] : keyframes) {
    for (const KeyedTrack& track : tracks) {
      // A wrong path in written tracks is reported here, whereas `bind` quietly skips a node that
      // it can't find.
      if (!nodeAt(track.path)) throw std::invalid_argument("unknown path '" + track.path + "' in clip " + name);
    }
  }
}

bool ClipPlayer::offers(const std::string& name) const {
  const auto holds = [&](const std::vector<Asset<AnimationClip>>& list) {
    return std::any_of(list.begin(), list.end(), [&](const auto& listed) { return listed && listed->name == name; });
  };
  return keyframes.contains(name) || holds(clips) || (model && holds(model->clips));
}

Ref<SceneObject> ClipPlayer::nodeAt(const std::string& path) const {
  return path.empty() ? Ref<SceneObject>(object()) : object().find(path);
}

void ClipPlayer::onEnable() {
  runningPlayers().add(*this, place_);
  // A clip that was started before the player was switched on is not replaced by the default.
  if (playAutomatically && !isPlaying()) play(clip);
}

void ClipPlayer::onDisable() {
  runningPlayers().remove(place_);
  stop();
}

void ClipPlayer::collectClips() {
  // The flag is set before the work because `addClip` comes back here through `state`; otherwise
  // the two would call each other without end. The first clip of a name wins, so written ones go
  // before single ones, and those before the model's.
  if (std::exchange(collected_, true)) return;
  for (const auto& [name, tracks] : keyframes) addClip(clipOf(name, tracks));
  for (const auto& single : clips) {
    if (single) addClip(single);
  }
  if (!model) return;
  for (const auto& ofModel : model->clips) addClip(ofModel);
}

ClipState* ClipPlayer::findState(std::string_view name) const {
  const auto found = std::find_if(states_.begin(), states_.end(), [&](const auto& at) { return at->name() == name; });
  return found == states_.end() ? nullptr : found->get();
}

ClipState* ClipPlayer::state(std::string_view name) {
  collectClips();
  return findState(name);
}

ClipState& ClipPlayer::addClip(const Asset<AnimationClip>& added) {
  if (!added) throw std::invalid_argument("no clip to add");
  ClipState* known = state(added->name);
  // Each state has its own allocation, so pointers to it stay good when the list grows.
  return known ? *known : *states_.emplace_back(std::make_unique<ClipState>(added));
}

bool ClipPlayer::play(std::string_view name) { return crossFade(name, 0); }

bool ClipPlayer::crossFade(std::string_view name, float duration) {
  ClipState* incoming = state(name);
  if (!incoming) return false;
  // Only the requested fade drops the queue. `startQueued` calls `fadeIn` directly, so what is
  // queued behind the clip it starts is kept.
  dropQueued(incoming->layer);
  fadeIn(*incoming, duration);
  return true;
}

void ClipPlayer::fadeIn(ClipState& incoming, float duration) {
  // A repeated cross-fade returns here and leaves the running fade alone, which is what lets it be
  // called every frame. With a duration of 0 it goes on, so `play` can cut a fade short.
  const bool isOnItsWay = incoming.playing_ && incoming.targetWeight_ == 1 && duration > 0;
  if (isOnItsWay) return;
  for (ClipState* other : shown_) {
    if (other == &incoming || other->layer != incoming.layer) continue;
    other->fadeTo(0, duration);
    if (other->isGone()) other->stop();
  }
  incoming.start();
  incoming.fadeTo(1, duration);
  if (std::find(shown_.begin(), shown_.end(), &incoming) == shown_.end()) shown_.push_back(&incoming);
}

ClipState* ClipPlayer::crossFadeQueued(std::string_view name, float duration) {
  ClipState* queued = state(name);
  if (queued) queue_.push_back({queued, duration});
  return queued;
}

void ClipPlayer::dropQueued(int layer) {
  // Queued clips of other layers stay.
  std::erase_if(queue_, [&](const QueuedFade& queued) { return queued.state->layer == layer; });
}

void ClipPlayer::stop() {
  queue_.clear();
  // The clips stay in `shown_`, so their pose can still blend into whatever plays next.
  for (ClipState* shown : shown_) shown->stop();
}

void ClipPlayer::stop(std::string_view name) {
  ClipState* stopped = state(name);
  if (!stopped) return;
  dropQueued(stopped->layer);
  stopped->stop();
}

void ClipPlayer::rewind(std::string_view name) {
  if (ClipState* rewound = state(name)) rewound->time = 0;
}

bool ClipPlayer::isPlaying() const {
  return !queue_.empty() || std::any_of(shown_.begin(), shown_.end(), [](const ClipState* at) { return at->playing_; });
}

// Doesn't collect the clips: one that has no state yet can't be playing.
bool ClipPlayer::isPlaying(std::string_view name) const {
  const ClipState* asked = findState(name);
  return asked && asked->playing_;
}

void ClipPlayer::animateAll() {
  const float elapsed = frameTime();
  runningPlayers().forEach([&](ClipPlayer& player) { player.animate(elapsed); });
}

void ClipPlayer::animate(float elapsed) {
  // With nothing playing or queued the nodes aren't written, so they keep their last pose and
  // other code can move them.
  if (!isPlaying()) return;
  startQueued();
  // Comes after the queue, so a clip that has just started already counts as one that takes over.
  releaseStoppedClips();
  for (ClipState* shown : shown_) shown->advance(elapsed, wrapMode);
  std::erase_if(shown_, [](const ClipState* shown) { return shown->isGone(); });
  pose();
}

void ClipPlayer::startQueued() {
  if (queue_.empty()) return;
  // Copied out, because the entry is erased before the clip starts. Only the front is looked at,
  // so an entry for another layer waits its turn too.
  const auto [next, duration] = queue_.front();
  // A fade must not swallow a short clip, neither this one nor the one before it.
  const float fade = std::min(duration, next->length() / std::max(std::abs(next->speed), 1e-3f) / 2);
  if (!isDueOn(next->layer, fade)) return;
  queue_.erase(queue_.begin());
  // Rewinds it, so a clip queued behind itself starts over instead of being taken as already on
  // its way.
  next->stop();
  fadeIn(*next, fade);
}

bool ClipPlayer::isDueOn(int layer, float fade) const {
  return std::none_of(shown_.begin(), shown_.end(), [&](const ClipState* shown) {
    const bool leads = shown->layer == layer && shown->playing_ && shown->targetWeight_ > 0;
    const float left = shown->length() - shown->time;
    // Measured in clip time, hence the speed. A 1 s clip at speed 2 with a fade of 0.3 gives the
    // smaller of 0.6 and 0.5, so the next may start once 0.5 is left.
    const bool endsSoon = left <= std::min(fade * shown->speed, shown->length() / 2);
    return leads && shown->wrapModeOr(wrapMode) == WrapMode::Once && !endsSoon;
  });
}

void ClipPlayer::releaseStoppedClips() {
  for (ClipState* stopped : shown_) {
    // Those already fading out are passed over, since setting the fade again every frame would
    // keep restarting it.
    if (stopped->playing_ || stopped->targetWeight_ == 0) continue;
    // A clip on a higher layer doesn't count, so a stopped clip beneath it holds its pose.
    const auto takesOver = [&](const ClipState* other) { return other->playing_ && other->layer <= stopped->layer; };
    if (std::any_of(shown_.begin(), shown_.end(), takesOver)) stopped->fadeTo(0, kRelease);
  }
}

void ClipPlayer::bind(ClipState& clipState) {
  clipState.bound_ = true;
  // Emptied first, so binding again doesn't add a track twice.
  clipState.bindings_.clear();
  for (const AnimationClip::Track& track : clipState.clip_->tracks) {
    const Ref<SceneObject> node = nodeAt(track.path);
    if (!node || track.values.empty() || !clipState.moves(*node)) continue;
    clipState.bindings_.push_back({&track, mixer_.bind(*node, track.channel)});
  }
}

void ClipPlayer::pose() {
  // Puts higher layers first and keeps clips of one layer together, which the layer test below
  // relies on. With layers 2, 1, 1 a layer is finished after the first clip and after the third.
  std::sort(shown_.begin(), shown_.end(), [](const ClipState* a, const ClipState* b) { return a->layer > b->layer; });
  for (size_t index = 0; index < shown_.size(); ++index) {
    ClipState& shown = *shown_[index];
    if (!shown.bound_) bind(shown);
    for (const auto& [track, channel] : shown.bindings_) {
      mixer_.add(channel, sampleTrack(*track, shown.shownTime_), shown.weight_);
    }
    if (index + 1 == shown_.size() || shown_[index + 1]->layer != shown.layer) mixer_.finishLayer();
  }
  mixer_.apply();
}

}  // namespace kelvard
