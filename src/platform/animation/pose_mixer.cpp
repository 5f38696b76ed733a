/*
 * Samples tracks and blends the values into node transforms. Values gather in a layer's sum,
 * closing the layer folds that into the channel by the weight still free, and applying adds the
 * rest value for what is left over. Layers therefore have to come from the highest down, and one
 * that is not closed before `apply` is left out of that pose.
 */
#include "platform/animation/pose_mixer.h"

namespace kelvard {
namespace {

using Property = PoseMixer::Property;

/// A rotation and its negative are the same, but only the one on the other's side blends with it the short way.
Vec4 alignedWith(Vec4 other, Vec4 value, Property property) {
  return property == Property::Rotation && dot(other, value) < 0 ? -value : value;
}

Vec4 read(const SceneObject& node, Property property) {
  if (property != Property::Rotation) {
    return {property == Property::Position ? node.localPosition() : node.localScale(), 0};
  }
  const Quat rotation = node.localRotation();
  return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void write(SceneObject& node, Property property, Vec4 value) {
  switch (property) {
    case Property::Position: return node.setLocalPosition(value);
    // The vector holds x, y, z, w, but the constructor takes w first. A weighted sum of rotations
    // is not of unit length, hence the normalizing.
    case Property::Rotation: return node.setLocalRotation(normalized(Quat(value.w, value.x, value.y, value.z)));
    case Property::Scale: return node.setLocalScale(value);
  }
}

}  // namespace

Vec4 sampleTrack(const AnimationClip::Track& track, float time) {
  // Finds the first key after the time. With keys at 0, 1 and 3, time 1 already belongs to the
  // stretch from 1 to 3, and time 2 lies halfway along it.
  const size_t next = std::upper_bound(track.times.begin(), track.times.end(), time) - track.times.begin();
  if (next == 0) return track.values.front();
  const Vec4 from = track.values[next - 1];
  if (next == track.times.size() || track.stepped) return from;
  const float share = inverseLerp(track.times[next - 1], track.times[next], time);
  const Vec4 mixed = glm::mix(from, alignedWith(from, track.values[next], track.channel), share);
  return track.channel == Property::Rotation ? glm::normalize(mixed) : mixed;
}

int PoseMixer::bind(SceneObject& node, Property property) {
  const auto isIt = [&](const Channel& channel) { return channel.node == &node && channel.property == property; };
  const auto index = std::find_if(channels_.begin(), channels_.end(), isIt) - channels_.begin();
  // The index was taken before the push, so it is already the new channel's number.
  if (index == std::ssize(channels_)) channels_.push_back({node, property, read(node, property)});
  return static_cast<int>(index);
}

void PoseMixer::add(int channel, Vec4 value, float weight) {
  Channel& target = channels_[channel];
  // Higher layers count in the comparison too, so that opposite signs of one rotation do not
  // cancel out.
  target.layerSum += alignedWith(target.sum + target.layerSum, value, target.property) * weight;
  target.layerWeight += weight;
}

void PoseMixer::finishLayer() {
  for (Channel& channel : channels_) {
    const float weight = std::exchange(channel.layerWeight, 0);
    // Weights that exceed 1 together are scaled down: 0.5 and 1.5 on an untouched channel count as
    // 0.25 and 0.75 and leave nothing free. A lone 0.5 is kept as it is and leaves half.
    channel.sum += std::exchange(channel.layerSum, Vec4(0)) * (channel.freeWeight / std::max(weight, 1.0f));
    channel.freeWeight *= 1 - std::min(weight, 1.0f);
  }
}

void PoseMixer::apply() {
  for (Channel& channel : channels_) {
    const Vec4 sum = std::exchange(channel.sum, Vec4(0));
    const float freeWeight = std::exchange(channel.freeWeight, 1);
    // A node is put back once when its last clip has gone, and is then the game's to move.
    const bool wasMoved = std::exchange(channel.isMoved, freeWeight < 1);
    if (!channel.node || !(channel.isMoved || wasMoved)) continue;
    write(*channel.node, channel.property, sum + alignedWith(sum, channel.rest, channel.property) * freeWeight);
  }
}

}  // namespace kelvard
