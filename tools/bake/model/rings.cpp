/*
 * Builds faces from rings of points. skinRings spans quads between neighbouring rings, and
 * solidFromRings adds caps at the ends and settles which way is out. addFace weeds out degenerate
 * faces for both. Faces come out with positions only, until computeNormals gives them normals.
 */
#include "bake/model/rings.h"

#include <algorithm>
#include <unordered_map>

#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

bool coincide(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-6f; }

Ring withoutRepeats(Ring ring) {
  ring.erase(std::unique(ring.begin(), ring.end(), coincide), ring.end());
  if (ring.size() > 1 && coincide(ring.front(), ring.back())) ring.pop_back();
  return ring;
}

// Twice the area vector of the ring. It holds for concave rings too, since triangles that turn the
// wrong way subtract.
glm::vec3 facing(const Ring& ring) {
  glm::vec3 sum(0);
  for (size_t i = 2; i < ring.size(); ++i) sum += glm::cross(ring[i - 1] - ring[0], ring[i] - ring[0]);
  return sum;
}

bool isEar(const Ring& ring, size_t tip, glm::vec3 normal) {
  const glm::vec3 a = ring[(tip + ring.size() - 1) % ring.size()], b = ring[tip], c = ring[(tip + 1) % ring.size()];
  const auto leftOf = [&](glm::vec3 from, glm::vec3 to, glm::vec3 p) {
    return glm::dot(glm::cross(to - from, p - from), normal);
  };
  // A corner is an ear if it bends outwards and no other point of the ring lies in its triangle or
  // on the edge.
  return leftOf(a, b, c) > 0 && std::ranges::none_of(ring, [&](glm::vec3 p) {
           return p != a && p != b && p != c && leftOf(a, b, p) >= 0 && leftOf(b, c, p) >= 0 && leftOf(c, a, p) >= 0;
         });
}

/// Clips ears until a convex quad, which shading can divide finely, or nothing is left.
void addCap(Faces& faces, Ring ring) {
  ring = withoutRepeats(std::move(ring));
  const glm::vec3 normal = facing(ring);
  while (ring.size() >= 3) {
    // Four corners that are all ears make a convex quad.
    if (ring.size() == 4 &&
        std::ranges::all_of(std::array{0, 1, 2, 3}, [&](int i) { return isEar(ring, i, normal); })) {
      return addFace(faces, {ring[0], ring[1], ring[2], ring[3]});
    }
    // Stops at the last corner even if that is no ear, so each round removes a corner and the loop
    // ends on awkward rings too.
    size_t tip = 0;
    while (tip + 1 < ring.size() && !isEar(ring, tip, normal)) ++tip;
    addFace(faces, {ring[(tip + ring.size() - 1) % ring.size()], ring[tip], ring[(tip + 1) % ring.size()]});
    ring.erase(ring.begin() + tip);
    // Moves on past the next corner: cutting 0 from 0 1 2 3 4 5 leaves 2 3 4 5 1, so 2 is tried
    // first.
    std::rotate(ring.begin(), ring.begin() + (tip + 1) % ring.size(), ring.end());  // Avoids a fan of slivers.
  }
}

}  // namespace

void addFace(Faces& faces, std::initializer_list<glm::vec3> corners) {
  Face face;
  // A quad with two neighbouring corners in one place, as where a ring shrinks to a point, becomes
  // a triangle. There must be no more than four corners.
  for (const glm::vec3& corner : withoutRepeats(corners)) face.vertices[face.count++].position = corner;
  if (face.count >= 3 && glm::length(face.areaVector()) > 1e-10f) faces.push_back(face);
}

Faces skinRings(const std::vector<Ring>& rings, bool closedRings) {
  Faces faces;
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    const Ring &near = rings[r], &far = rings[r + 1];
    // Open rings get no strip from the last point back to the first: four points give three quads,
    // or four if closed. All rings need the same number of points.
    for (size_t i = 0; i + !closedRings < near.size(); ++i) {
      const size_t next = (i + 1) % near.size();
      addFace(faces, {near[i], far[i], far[next], near[next]});
    }
  }
  return faces;
}

Faces solidFromRings(const std::vector<Ring>& rings) {
  Faces faces = skinRings(rings, true);
  // If the last ring equals the first, the skin closes on itself and needs no caps.
  if (rings.front() != rings.back()) {
    addCap(faces, rings.front());
    addCap(faces, {rings.back().rbegin(), rings.back().rend()});
  }
  faceOutwards(faces);
  return faces;
}

void faceOutwards(Faces& faces) {
  double volume = 0;
  // Adds up three times the signed volume: for a unit cube, the faces at the reference corner give
  // 0 and the other three give 1 each. Faces flip all together, so they must already agree with
  // each other.
  for (const Face& face : faces) volume += glm::dot(face.centre() - faces[0].vertices[0].position, face.areaVector());
  if (volume < 0) std::ranges::for_each(faces, &Face::flip);
}

Outline inset(const Outline& outline, float distance) {
  const size_t count = outline.size();
  Ring flat;
  for (const glm::vec2& point : outline) flat.emplace_back(point, 0);
  // The left side of an edge is the inside if the outline runs counterclockwise. A negative
  // distance widens the outline.
  const float inwards = facing(flat).z > 0 ? distance : -distance;
  const auto leftOfEdge = [&](size_t i) {
    const glm::vec2 along = glm::normalize(outline[(i + 1) % count] - outline[i]);
    return glm::vec2(-along.y, along.x);
  };
  Outline result;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec2 before = leftOfEdge((i + count - 1) % count), after = leftOfEdge(i);
    // Moves the corner so that both edges shift by the distance; at a square corner that is one
    // distance along each normal. The floor of 0.4 keeps sharp tips from shooting far away.
    result.push_back(outline[i] + (before + after) * inwards / std::max(1 + glm::dot(before, after), 0.4f));
  }
  return result;
}

void computeNormals(Faces& faces, float smoothAngle) {
  std::unordered_map<uint64_t, std::vector<glm::vec3>> meeting;
  for (const Face& face : faces) {
    if (smoothAngle <= 0) break;
    for (const Vertex& corner : face.corners()) meeting[hashPoint(corner.position)].push_back(face.areaVector());
  }
  const float leastCosine = std::cos(glm::radians(smoothAngle));
  for (Face& face : faces) {
    const glm::vec3 own = glm::normalize(face.areaVector());
    for (Vertex& corner : face.corners()) {
      corner.normal = own;
      if (smoothAngle <= 0) continue;
      glm::vec3 sum(0);
      for (const glm::vec3& area : meeting[hashPoint(corner.position)]) {
        // Areas are compared with this face's own direction, and larger faces weigh more. At 30
        // degrees the edges of a cube stay sharp, as 0 is below 0.866.
        if (glm::dot(glm::normalize(area), own) >= leastCosine) sum += area;
      }
      if (glm::dot(sum, own) > 0) corner.normal = glm::normalize(sum);
    }
  }
}

}  // namespace kelvard::baking
