#pragma once

#include <vector>

#include "platform/content/model.h"
#include "platform/scene/component.h"

namespace kelvard {

/// The track's value at a time; level beyond both ends.
Vec4 sampleTrack(const AnimationClip::Track& track, float time);

/// Blends weighted values for the positions, rotations and scales of some nodes, the highest layer first. Whatever
/// weight the layers leave over goes to the value that the node had when it was first bound.
class PoseMixer {
 public:
  using Property = AnimationClip::Track::Channel;

  /// The number of the channel for one property of one node.
  int bind(SceneObject& node, Property property);

  void add(int channel, Vec4 value, float weight);
  /// What is added from now on only gets the weight that is still free.
  void finishLayer();
  /// Moves the nodes and starts afresh.
  void apply();

 private:
  struct Channel {
    Ref<SceneObject> node;
    Property property;
    Vec4 rest;
    Vec4 sum{0};
    float freeWeight = 1;
    Vec4 layerSum{0};
    float layerWeight = 0;
    bool isMoved = false;
  };

  std::vector<Channel> channels_;
};

}  // namespace kelvard
