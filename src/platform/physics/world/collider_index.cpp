/*
 * Sorts colliders into four bounding-box trees and keeps these up to date lazily. Changes put a
 * proxy on the stale_ roster; catchUp, run ahead of searches, has refresh reread its geometry and
 * then update its leaf or plant it in another tree. The proxy itself stores its tree, leaf and
 * roster places.
 */
#include "platform/physics/world/collider_index.h"

#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/world/body_proxy.h"

namespace kelvard {
namespace {

/// A moving collider's leaf is this much too large, so that most moves leave the tree as it is.
constexpr float kLeeway = 0.25f;  // metres

btDbvtVolume volumeAround(const Bounds& bounds) {
  const Bounds padded = grown(bounds, 1e-3f);
  return btDbvtVolume::FromMM(toBullet(padded.min), toBullet(padded.max));
}

}  // namespace

ColliderIndex::Trees ColliderIndex::treesFor(const QueryFilter& filter) {
  return filter.sceneryOnly ? kScenery : filter.triggers ? kAll : kSolids;
}

ColliderProxy& ColliderIndex::add(Collider& collider) {
  const uint32_t id = ++lastId_;
  ColliderProxy& proxy = *(proxies_[id] = std::make_unique<ColliderProxy>(collider, id));
  assignBody(proxy);
  return proxy;
}

// The tree and the rosters refer to the proxy, so it has to leave them before erase destroys it.
// The reference is dead afterwards.
void ColliderIndex::remove(ColliderProxy& proxy) {
  if (proxy.body_) proxy.body_->noteNewParts();
  plant(proxy, nullptr);
  stale_.remove(proxy.stalePlace_);
  movers_.remove(proxy.moverPlace_);
  proxies_.erase(proxy.id());
}

void ColliderIndex::noteMove(ColliderProxy& proxy) {
  // Without a leaf the move is not stamped, so a collider put in place before its first search can
  // still count as scenery.
  if (proxy.leaf_) proxy.lastMove_ = step_;
  // Stays unset when something moves within the other trees, which lets prepareSearch skip the
  // catch-up for a search of scenery alone.
  sceneryIsStale_ = sceneryIsStale_ || !proxy.leaf_ || proxy.tree_ == &trees_[kSceneryTree];
  stale_.add(proxy, proxy.stalePlace_);
}

void ColliderIndex::noteNewShape(ColliderProxy& proxy) {
  proxy.shapeIsStale_ = sceneryIsStale_ = true;
  if (proxy.body_) proxy.body_->noteNewParts();
  stale_.add(proxy, proxy.stalePlace_);
}

void ColliderIndex::assignBody(ColliderProxy& proxy) {
  const Ref<RigidBody> body = proxy.collider().body();
  if (proxy.body_) proxy.body_->noteNewParts();
  proxy.body_ = body ? body->proxy() : nullptr;
  noteNewShape(proxy);
  proxy.isMover() ? movers_.add(proxy, proxy.moverPlace_) : movers_.remove(proxy.moverPlace_);
}

void ColliderIndex::prepareSearch(Trees trees) {
  if (trees != kScenery || sceneryIsStale_) catchUp();
}

void ColliderIndex::catchUp() {
  if (stale_.size() == 0) return;
  stale_.forEach([this](ColliderProxy& proxy) { refresh(proxy); });
  sceneryIsStale_ = false;
  // A tree that grew leaf by leaf is lopsided; sort it once much has been added, as after a scene load.
  if (btDbvt& scenery = trees_[kSceneryTree]; unsortedScenery_ > 32 + scenery.m_leaves / 2) {
    // With 100 leaves the limit is 32 + 50, so the 83rd insertion since the last sorting brings on
    // the next.
    scenery.optimizeTopDown(4);
    unsortedScenery_ = 0;
  }
}

void ColliderIndex::refresh(ColliderProxy& proxy) {
  stale_.remove(proxy.stalePlace_);
  if (proxy.readGeometry() && proxy.body_) proxy.body_->noteNewParts();
  btDbvt* tree = treeOf(proxy);
  if (tree != proxy.tree_) return plant(proxy, tree);
  btDbvtVolume volume = volumeAround(proxy.bounds());
  // Bullet leaves the tree alone while the old leaf still contains the new volume. plant inserts
  // without leeway, so the leaf gains it only at a later update.
  if (tree) tree->update(proxy.leaf_, volume, kLeeway);
}

btDbvt* ColliderIndex::treeOf(const ColliderProxy& proxy) {
  // Without a shape or with infinite bounds it goes into no tree, and searches pass it by until a
  // later refresh.
  if (!proxy.shape() || !isFinite(proxy.bounds().size())) return nullptr;
  if (proxy.isTrigger()) return &trees_[proxy.isMover() ? kMovingTriggerTree : kRestingTriggerTree];
  return &trees_[proxy.isMover() || proxy.hasMovedSince(0) ? kMovingTree : kSceneryTree];
}

void ColliderIndex::plant(ColliderProxy& proxy, btDbvt* tree) {
  if (proxy.tree_) proxy.tree_->remove(proxy.leaf_);
  proxy.tree_ = tree;
  proxy.leaf_ = tree ? tree->insert(volumeAround(proxy.bounds()), &proxy) : nullptr;
  if (tree == &trees_[kSceneryTree]) ++unsortedScenery_;
}

}  // namespace kelvard
