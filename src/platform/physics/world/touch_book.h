#pragma once

#include <map>

#include "platform/physics/world/collider_proxy.h"

namespace kelvard {

/// Which colliders touch in this step and which did in the last; the difference makes the enter, stay and exit calls.
class TouchBook {
 public:
  /// The normal points from the second collider to the first.
  void noteContact(const ColliderProxy& first, const ColliderProxy& second, ContactPoint contact);
  /// One of the two is a trigger.
  void noteOverlap(const ColliderProxy& first, const ColliderProxy& second);
  /// Closes the step. The calls may change or destroy anything.
  void makeCalls();

  /// Whether a component of the collider's object or of its body's object answers touches. A pair that neither side
  /// feels would make no calls.
  static bool isFelt(const ColliderProxy& collider);

 private:
  enum class Phase { Enter, Stay, Exit };

  /// Ordered by the colliders' ids, so that calls come in the same order in every run.
  struct Pair {
    uint32_t firstId, secondId;
    bool isOverlap;

    auto operator<=>(const Pair&) const = default;
  };

  /// As the first collider feels it.
  using Touches = std::map<Pair, Collision>;

  Collision& note(const ColliderProxy& first, const ColliderProxy& second, bool isOverlap);
  static bool stillRun(const Pair& pair, const Collision& touch);
  static void tellBoth(const Pair& pair, Collision touch, Phase phase);
  static void tell(SceneObject& listener, const Pair& pair, const Collision& touch, Phase phase);

  Touches present_, past_;
};

}  // namespace kelvard
