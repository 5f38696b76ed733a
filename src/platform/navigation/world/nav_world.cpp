/*
 * Owns the live mesh, the walkers and the lists of obstacles, and moves the agents once a frame.
 * Gates are applied late: changes just mark them stale, and the next call of `mesh()` closes them
 * and resets the walkers. Crowd slots belong to one mesh, so they are given back before it is
 * replaced.
 */
#include "platform/navigation/world/nav_world.h"

namespace kelvard {

void NavWorld::setMesh(const NavMeshData* data) {
  for (Post& post : posts_) pullUp(post);
  std::unique_ptr<NavMesh> next = data ? std::make_unique<NavMesh>(*data) : nullptr;
  // Walkers leave the old crowd in this call, so the old mesh must live until the line after.
  for (const auto& walker : walkers_) walker->changeMesh(next.get());
  mesh_ = std::move(next);
  gatesAreStale_ = true;
}

NavMesh* NavWorld::mesh() {
  // The mesh is tested first, so the mark survives while there is none.
  if (mesh_ && std::exchange(gatesAreStale_, false)) {
    mesh_->closeGates(gates_);
    // The same mesh again, but this drops routes and places goals anew, so paths take the changed
    // gates into account.
    for (const auto& walker : walkers_) walker->changeMesh(mesh_.get());
  }
  return mesh_.get();
}

Walker& NavWorld::addAgent(NavAgent& agent) {
  NavMesh* ground = mesh();
  // Held by pointer, so the returned reference stays valid when the vector grows.
  Walker& walker = *walkers_.emplace_back(std::make_unique<Walker>(agent));
  walker.changeMesh(ground);
  return walker;
}

void NavWorld::removeAgent(Walker& walker) {
  walker.changeMesh(nullptr);
  std::erase_if(walkers_, [&](const auto& owned) { return owned.get() == &walker; });
}

void NavWorld::addObstacle(const NavObstacle& obstacle) {
  obstacle.carve ? gates_.push_back(&obstacle) : posts_.push_back({&obstacle});
  gatesAreStale_ = gatesAreStale_ || obstacle.carve;
}

void NavWorld::removeObstacle(const NavObstacle& obstacle) {
  // Looks in both lists instead of trusting `carve`, which may have changed since the obstacle was
  // added.
  if (std::erase(gates_, &obstacle) > 0) gatesAreStale_ = true;
  const auto post =
      std::find_if(posts_.begin(), posts_.end(), [&](const Post& at) { return at.obstacle == &obstacle; });
  if (post == posts_.end()) return;
  pullUp(*post);
  posts_.erase(post);
}

void NavWorld::pullUp(Post& post) {
  // A slot implies a mesh, because `setMesh` pulls up the posts before it changes anything.
  if (post.crowdSlot >= 0) mesh_->crowd().removeAgent(std::exchange(post.crowdSlot, -1));
}

void NavWorld::plant(Post& post) {
  // Planted anew each frame, which is how a post follows a moving object. The crowd knows upright
  // cylinders: a box 4 by 1 across gets a radius of 2, and its foot is half the height below the
  // middle.
  pullUp(post);
  const SceneObject& object = post.obstacle->object();
  const Vec3 size = glm::abs(post.obstacle->size * object.scale());
  const Vec3 foot = object.pointToWorld(post.obstacle->center) - kUp * (size.y / 2);
  const dtCrowdAgentParams parameters{
      .radius = std::max(size.x, size.z) / 2, .height = size.y, .collisionQueryRange = 0.1f};
  post.crowdSlot = mesh_->crowd().addAgent(&foot.x, &parameters);
}

void NavWorld::advance() {
  // The test for walkers also guards `serveSearches`, which takes the largest of a list that must
  // not be empty.
  if (!mesh() || walkers_.empty() || frameTime() <= 0) return;
  for (Post& post : posts_) plant(post);
  for (const auto& walker : walkers_) walker->followObject();
  serveSearches();
  for (const auto& walker : walkers_) walker->steer();
  mesh_->crowd().update(frameTime(), nullptr);
  // All rays before any move, so that the colliders of those who move are not brought up to date for each.
  for (const auto& walker : walkers_) walker->findFooting();
  for (const auto& walker : walkers_) walker->moveObject();
}

void NavWorld::serveSearches() {
  constexpr int kSearchesPerFrame = 3;
  const auto lessUrgent = [](const auto& a, const auto& b) { return a->searchUrgency() < b->searchUrgency(); };
  for (int search = 0; search < kSearchesPerFrame; ++search) {
    // A search resets its walker's urgency to 0, so the next round picks another one or ends the
    // loop.
    Walker& neediest = **std::max_element(walkers_.begin(), walkers_.end(), lessUrgent);
    if (neediest.searchUrgency() == 0) return;
    neediest.search();
  }
}

}  // namespace kelvard
