#include "platform/physics/world/capsule_mover.h"

namespace kelvard {
namespace {

/// A surface stops the capsule only if it would get this far into the skin. So the seams of a floor or a wall, which it
/// passes at the skin's very edge, are never felt.
constexpr float kSlack = 0.002f;  // metres
constexpr float kGroundGap = 0.01f;
/// A longer move is made in strides of this length, so that each meets one stair at most.
constexpr float kStride = 0.12f;
constexpr int kMaxStrides = 16;
constexpr int kMaxDeflections = 5;
/// What is steeper than this is a wall that nobody stands on, not even to slide down.
constexpr float kWallNormal = 0.1f;

}  // namespace

CapsuleMover::CapsuleMover(const CharacterController& controller, ColliderIndex& colliders, Vec3 offset)
    : controller_(controller), leastGroundNormal_(std::cos(toRadians(controller.slopeLimit)) - 1e-4f) {
  colliders.catchUp();
  start_ = *controller.proxy()->shape()->asCapsule(controller.proxy()->pose());
  start_.radius += controller.skinWidth;
  gatherObstacles(colliders,
                  2 * length(horizontal(offset)) + std::abs(offset.y) + controller.stepOffset + start_.radius);

  escapeOverlaps();
  if (offset.y > 0) {
    rise(offset.y);
  } else if (const auto ground = findGround(); ground && isWalkable(ground->normal)) {
    progress_.footing = ground->point.y;
  }
  const int strides = std::min(ceilToInt(length(horizontal(offset)) / kStride), kMaxStrides);
  for (int stride = 0; stride < strides; ++stride) walk(horizontal(offset) / static_cast<float>(strides));
  if (offset.y <= 0) sink(progress_.lift - offset.y);
}

bool CapsuleMover::Obstacle::faces(Vec3 normal) const {
  return dot(normal, facet.normal) > -0.01f || !collider->shape()->isSolid();
}

void CapsuleMover::gatherObstacles(ColliderIndex& colliders, float reach) {
  const Bounds region = grown(start_.bounds(), reach);
  std::vector<Facet> facets;
  colliders.visitIn(region, ColliderIndex::kSolids, [&](const ColliderProxy& other) {
    if (!controller_.proxy()->mayTouch(other) || other.collider().object().isInside(controller_.object())) return;
    facets.clear();
    other.shape()->collectFacets(other.pose(), region, facets);
    for (const Facet& facet : facets) {
      if (boxesMeet(facet.bounds(), region)) obstacles_.push_back({facet, facet.bounds(), &other});
    }
  });
}

/// Moves in a straight line as far as it can.
std::optional<CapsuleMover::Contact> CapsuleMover::advance(Vec3 motion) {
  const float wanted = length(motion);
  if (wanted < 1e-6f) return {};
  const Vec3 direction = motion / wanted;
  CapsuleVolume slim = capsule();
  slim.radius -= kSlack;
  const Bounds path = swept(slim.bounds(), motion);
  std::optional<Contact> first;
  float free = wanted;
  for (const Obstacle& obstacle : obstacles_) {
    const auto met =
        boxesMeet(obstacle.bounds, path) ? sweepAgainst(obstacle.facet, slim, direction, free) : std::nullopt;
    if (!met || !obstacle.faces(met->normal)) continue;
    first = {&obstacle, met->point, met->normal};
    free = met->distance;
  }
  if (first) {
    free = std::max(free + kSlack / dot(direction, first->normal), 0.0f);
    first->unused = 1 - free / wanted;
  }
  progress_.offset += direction * free;
  return first;
}

template <class Visit>
void CapsuleMover::visitNear(float gap, Visit&& visit) const {
  const CapsuleVolume here = capsule();
  const Bounds region = grown(here.bounds(), gap);
  for (const Obstacle& obstacle : obstacles_) {
    if (!boxesMeet(obstacle.bounds, region)) continue;
    const SurfacePoint nearest = nearestOn(obstacle.facet, here);
    if (nearest.distance < gap && obstacle.faces(nearest.normal)) visit(obstacle, nearest);
  }
}

/// On an edge the contact's normal leans toward the capsule, and would pass a stair off as a steep slope. So look
/// down on what lies just behind the contact, and a little further for the sake of bevelled edges.
Vec3 CapsuleMover::surfaceNormal(const Contact& contact) const {
  constexpr float kAbove = 0.12f;
  for (const float inset : {0.01f, 0.08f}) {
    const Ray probe{contact.point - normalized(horizontal(contact.normal)) * inset + kUp * kAbove, -kUp};
    float nearest = kAbove + inset + 0.01f;
    Vec3 top;
    for (const Obstacle& obstacle : obstacles_) {
      const Facet& facet = obstacle.facet;
      const auto way = facet.normal.y > 0 ? rayMeetsTriangle(probe, facet.a, facet.b, facet.c) : std::nullopt;
      if (!way || *way > nearest) continue;
      nearest = *way;
      top = facet.normal;
    }
    if (isWalkable(top)) return top;
  }
  return contact.normal;
}

/// Of all that is under it: the lowest place that can be walked on, or else the least steep.
std::optional<CapsuleMover::Contact> CapsuleMover::findGround() const {
  const auto merit = [this](const Contact& ground) {
    return isWalkable(ground.normal) ? std::pair(1.0f, -ground.point.y) : std::pair(ground.normal.y, 0.0f);
  };
  std::optional<Contact> best;
  visitNear(kGroundGap, [&](const Obstacle& obstacle, const SurfacePoint& nearest) {
    if (nearest.normal.y < kWallNormal / 2) return;
    Contact ground{&obstacle, nearest.point, nearest.normal};
    ground.normal = surfaceNormal(ground);
    if (ground.normal.y >= kWallNormal && (!best || merit(ground) > merit(*best))) best = ground;
  });
  return best;
}

void CapsuleMover::record(const Contact& contact, Vec3 direction) {
  Collider& collider = contact.obstacle->collider->collider();
  const auto isSame = [&](const ControllerHit& hit) {
    return hit.collider == &collider && hit.moveDirection == direction;
  };
  if (std::any_of(progress_.hits.begin(), progress_.hits.end(), isSame)) return;
  progress_.hits.push_back({collider, contact.point, contact.normal, direction});
}

/// The way out is swept like any other, so that a car cannot press the capsule through a wall.
void CapsuleMover::escapeOverlaps() {
  for (int round = 0; round < kMaxDeflections && length(progress_.offset) < start_.radius; ++round) {
    SurfacePoint deepest;
    visitNear(-kSlack, [&](const Obstacle&, const SurfacePoint& nearest) {
      if (nearest.distance < deepest.distance) deepest = nearest;
    });
    if (deepest.distance == 0) return;
    const Vec3 way = deepest.normal * std::min(-deepest.distance, start_.radius - length(progress_.offset) + kSlack);
    if (const auto contact = advance(way)) advance(projectOnPlane(way * contact->unused, contact->normal));
  }
}

void CapsuleMover::rise(float height) {
  constexpr float kCeilingNormal = -0.7f;
  Vec3 motion = kUp * height;
  for (int round = 0; round < kMaxDeflections; ++round) {
    const auto contact = advance(motion);
    if (!contact) return;
    record(*contact, kUp);
    const bool isCeiling = contact->normal.y < kCeilingNormal;
    (isCeiling ? progress_.flags.above : progress_.flags.sides) = true;
    if (isCeiling) return;
    motion = projectOnPlane(motion * contact->unused, contact->normal);
  }
}

/// Slides, and where that is blocked tries stepping over instead; whichever gets further counts.
void CapsuleMover::walk(Vec3 motion) {
  const Progress before = progress_;
  const std::optional<Contact> blocker = slide(motion);
  if (!blocker || !before.footing) return;
  const Progress slid = std::exchange(progress_, before);
  const bool getsFurther = stepOver(motion, *blocker) && dot(progress_.offset - slid.offset, motion) > 0;
  if (!getsFurther) progress_ = slid;
}

/// Up walkable slopes at full horizontal speed, and along all else as if it were upright. Gives the first such wall.
std::optional<CapsuleMover::Contact> CapsuleMover::slide(Vec3 motion) {
  const Vec3 heading = normalized(motion);
  std::optional<Contact> blocker;
  Vec3 floor = kUp, lastWall;
  for (int round = 0; round < kMaxDeflections; ++round) {
    const float climb = std::max(-dot(motion, floor) / floor.y, 0.0f);
    const auto contact = advance(motion + kUp * climb);
    progress_.lift += climb * (contact ? 1 - contact->unused : 1);
    if (!contact) break;
    record(*contact, heading);
    motion *= contact->unused;
    if (isWalkable(contact->normal)) {
      floor = contact->normal;
      if (progress_.footing) progress_.footing = contact->point.y;
      continue;
    }
    progress_.flags.sides = true;
    if (!blocker) blocker = contact;
    const Vec3 wall = normalized(horizontal(contact->normal));
    motion -= wall * (dot(motion, wall) * 1.001f);
    const bool isCornered = dot(motion, heading) <= 0 || dot(motion, lastWall) < -1e-6f;
    if (isCornered) break;
    lastWall = wall;
  }
  return blocker;
}

bool CapsuleMover::stepOver(Vec3 motion, const Contact& blocker) {
  // Less than this would not get the capsule onto the edge.
  constexpr float kLeastAdvance = 3 * kSlack;
  const float highest = *progress_.footing + controller_.stepOffset + kGroundGap;
  const float level = progress_.offset.y;
  // No higher than it takes, for the sake of low lintels.
  advance(kUp *
          std::clamp(blocker.point.y - capsule().bounds().min.y + 0.05f, 0.0f, controller_.stepOffset + kGroundGap));
  slide(normalized(motion) * std::max(length(motion), kLeastAdvance));
  const auto landing = advance(kUp * (level - progress_.offset.y - kGroundGap));
  if (!landing || landing->point.y > highest || !isWalkable(surfaceNormal(*landing))) return false;
  progress_.footing = landing->point.y;
  return true;
}

/// Any slope stops it, for sliding is the caller's business; only walls deflect it.
void CapsuleMover::sink(float depth) {
  if (depth <= 0) return;
  Vec3 motion = -kUp * depth;
  for (int round = 0; round < kMaxDeflections; ++round) {
    const auto contact = advance(motion);
    if (const auto ground = findGround()) {
      progress_.flags.below = true;
      return record(*ground, -kUp);
    }
    if (!contact) return;
    progress_.flags.sides = true;
    motion = projectOnPlane(motion * contact->unused, contact->normal);
  }
}

}  // namespace kelvard
