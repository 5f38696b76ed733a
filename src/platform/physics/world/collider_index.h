#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/world/collider_proxy.h"

namespace kelvard {

/// Every running collider, in search trees. A move only leaves a note; the trees catch up at the next search.
class ColliderIndex {
 public:
  /// Which trees a search looks into.
  enum Trees { kScenery = 1, kMoving = 2, kTriggers = 4, kSolids = kScenery | kMoving, kAll = kSolids | kTriggers };
  static Trees treesFor(const QueryFilter& filter);

  ColliderProxy& add(Collider& collider);
  void remove(ColliderProxy& proxy);
  void noteMove(ColliderProxy& proxy);
  void noteNewShape(ColliderProxy& proxy);
  void noteNewLayer(ColliderProxy& proxy) { proxy.readLayer(); }
  /// Finds the body that the collider belongs to now, and tells the old one and the new.
  void assignBody(ColliderProxy& proxy);
  void catchUp();

  /// The number of the coming physics step; moves are stamped with it.
  int64_t step() const { return step_; }
  void countStep() { ++step_; }
  Roster<ColliderProxy>& movers() { return movers_; }

  /// Calls `visit(ColliderProxy&)` for each collider whose bounds meet the region. It must not change any collider.
  template <class Visit>
  void visitIn(const Bounds& region, Trees trees, Visit&& visit);
  /// The same along a ray, roughly the nearest first. `visit` gives the distance beyond which the search may stop.
  template <class Visit>
  void visitAlong(const Ray& ray, float maxDistance, Trees trees, Visit&& visit);
  /// Calls `visit(ColliderProxy&, ColliderProxy&)` once for each pair whose bounds meet that may set off a trigger:
  /// one of the two is a trigger, and one a mover. One sweep of the trees against each other finds them all.
  template <class Visit>
  void visitTriggerPairs(Visit&& visit);

 private:
  /// Scenery, moving solids, triggers at rest and moving triggers. A search of `kTriggers` looks into the last two.
  static constexpr int kTreeCount = 4;
  static constexpr Trees kTreeKinds[kTreeCount] = {kScenery, kMoving, kTriggers, kTriggers};
  enum { kSceneryTree, kMovingTree, kRestingTriggerTree, kMovingTriggerTree };
  struct RaySearch;

  template <class Visit>
  static void descend(const btDbvtNode& node, const Bounds& region, Visit& visit);
  template <class Visit>
  static void descend(const btDbvtNode& node, RaySearch& search, Visit& visit);
  /// Both trees at once; the same node twice pairs the leaves below it among themselves.
  template <class Visit>
  static void descend(const btDbvtNode& first, const btDbvtNode& second, Visit& visit);
  template <class Visit>
  void visitPairs(int firstTree, int secondTree, Visit& visit);
  static Bounds boundsOf(const btDbvtNode& node);
  void prepareSearch(Trees trees);
  void refresh(ColliderProxy& proxy);
  btDbvt* treeOf(const ColliderProxy& proxy);
  void plant(ColliderProxy& proxy, btDbvt* tree);

  std::unordered_map<uint32_t, std::unique_ptr<ColliderProxy>> proxies_;
  btDbvt trees_[kTreeCount];
  Roster<ColliderProxy> stale_;
  Roster<ColliderProxy> movers_;
  uint32_t lastId_ = 0;
  int64_t step_ = 0;
  bool sceneryIsStale_ = false;
  int unsortedScenery_ = 0;
};

struct ColliderIndex::RaySearch {
  Vec3 origin;
  Vec3 slowness;
  float maxDistance;

  /// Infinite for a miss.
  float entryInto(const btDbvtNode& node) const {
    const Bounds box = boundsOf(node);
    const Vec3 toMin = (box.min - origin) * slowness;
    const Vec3 toMax = (box.max - origin) * slowness;
    const Vec3 near = glm::min(toMin, toMax);
    const Vec3 far = glm::max(toMin, toMax);
    const float entry = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
    return entry <= std::min(std::min(far.x, far.y), far.z) ? entry : kInfinity;
  }
};

inline Bounds ColliderIndex::boundsOf(const btDbvtNode& node) {
  const btVector3& min = node.volume.Mins();
  const btVector3& max = node.volume.Maxs();
  return {{min.x(), min.y(), min.z()}, {max.x(), max.y(), max.z()}};
}

template <class Visit>
void ColliderIndex::visitIn(const Bounds& region, Trees trees, Visit&& visit) {
  prepareSearch(trees);
  for (int tree = 0; tree < kTreeCount; ++tree) {
    if (trees & kTreeKinds[tree] && trees_[tree].m_root) descend(*trees_[tree].m_root, region, visit);
  }
}

template <class Visit>
void ColliderIndex::descend(const btDbvtNode& node, const Bounds& region, Visit& visit) {
  if (!boxesMeet(boundsOf(node), region)) return;
  if (node.isinternal()) {
    descend(*node.childs[0], region, visit);
    descend(*node.childs[1], region, visit);
  } else if (auto& proxy = *static_cast<ColliderProxy*>(node.data); boxesMeet(proxy.bounds(), region)) {
    visit(proxy);
  }
}

template <class Visit>
void ColliderIndex::visitAlong(const Ray& ray, float maxDistance, Trees trees, Visit&& visit) {
  prepareSearch(trees);
  constexpr float kLarge = 1e20f;
  RaySearch search{ray.origin, glm::clamp(1.0f / ray.direction, -kLarge, kLarge), std::min(maxDistance, kLarge)};
  for (int tree = 0; tree < kTreeCount; ++tree) {
    const btDbvtNode* root = trees & kTreeKinds[tree] ? trees_[tree].m_root : nullptr;
    if (root && search.entryInto(*root) <= search.maxDistance) descend(*root, search, visit);
  }
}

template <class Visit>
void ColliderIndex::descend(const btDbvtNode& node, RaySearch& search, Visit& visit) {
  if (node.isleaf()) {
    search.maxDistance = std::min(search.maxDistance, visit(*static_cast<ColliderProxy*>(node.data)));
    return;
  }
  const float entries[] = {search.entryInto(*node.childs[0]), search.entryInto(*node.childs[1])};
  const int nearer = entries[1] < entries[0];
  if (entries[nearer] <= search.maxDistance) descend(*node.childs[nearer], search, visit);
  if (entries[!nearer] <= search.maxDistance) descend(*node.childs[!nearer], search, visit);
}

template <class Visit>
void ColliderIndex::visitTriggerPairs(Visit&& visit) {
  catchUp();
  for (const int other : {kMovingTriggerTree, kSceneryTree, kMovingTree, kRestingTriggerTree}) {
    visitPairs(kMovingTriggerTree, other, visit);
  }
  // Of the moving solids, only the movers set off a trigger at rest; the others are scenery that has been moved.
  auto byMover = [&](ColliderProxy& solid, ColliderProxy& trigger) {
    if (solid.isMover()) visit(solid, trigger);
  };
  visitPairs(kMovingTree, kRestingTriggerTree, byMover);
}

template <class Visit>
void ColliderIndex::visitPairs(int firstTree, int secondTree, Visit& visit) {
  const btDbvtNode* first = trees_[firstTree].m_root;
  const btDbvtNode* second = trees_[secondTree].m_root;
  if (first && second) descend(*first, *second, visit);
}

template <class Visit>
void ColliderIndex::descend(const btDbvtNode& first, const btDbvtNode& second, Visit& visit) {
  if (&first == &second) {
    if (first.isleaf()) return;
    descend(*first.childs[0], *first.childs[0], visit);
    descend(*first.childs[1], *first.childs[1], visit);
    return descend(*first.childs[0], *first.childs[1], visit);
  }
  if (!Intersect(first.volume, second.volume)) return;
  // The larger of two internal nodes opens first, so that a small one is not carried down a large tree.
  const bool opensFirst =
      first.isinternal() && (second.isleaf() || first.volume.Lengths().length2() >= second.volume.Lengths().length2());
  if (opensFirst) {
    descend(*first.childs[0], second, visit);
    return descend(*first.childs[1], second, visit);
  }
  if (second.isinternal()) {
    descend(first, *second.childs[0], visit);
    return descend(first, *second.childs[1], visit);
  }
  auto& one = *static_cast<ColliderProxy*>(first.data);
  auto& other = *static_cast<ColliderProxy*>(second.data);
  if (boxesMeet(one.bounds(), other.bounds())) visit(one, other);
}

}  // namespace kelvard
