#include "bake/model/shading.h"

#include <algorithm>
#include <limits>

#include "bake/model/ray_tree.h"
#include "bake/parallel.h"

namespace kelvard::baking {
namespace {

constexpr int kRays = 14;
constexpr float kBuried = 0.6f;  ///< The cover of a point inside another shape: about that of an inner corner.
/// What lies under less than this share of the reach (a road, a rug) stays light, or it would stain its surroundings.
constexpr float kThinLayer = 0.15f;

struct Settings {
  float reach;      ///< Metres within which one surface darkens another.
  float strength;   ///< The share of light that full cover takes.
  float cell;       ///< Metres; no quad is divided more finely.
  float tolerance;  ///< The error in brightness that is not worth more triangles.
  bool ground;      ///< The model stands on a floor at y = 0.
  bool apart;       ///< Nodes move, so each shades only itself.
};

bool takesShade(const Node& node, const Material& material) {
  return node.visible && material.alpha == Material::Alpha::kOpaque && material.emissive == glm::vec3(0);
}

/// Measures how much of the sky the points of one node see.
class LightMeter {
 public:
  LightMeter(const RayTree& tree, const Settings& settings, const glm::mat4& toModel, int node)
      : tree_(tree), settings_(settings), toModel_(toModel), onlyNode_(settings.apart ? node : -1) {}

  /// Looks from just inside the face: its very edge often lies in the plane of a neighbour.
  float brightness(const Vertex& vertex, glm::vec3 faceCentre) const {
    const float gap = settings_.reach * 0.01f;
    const glm::vec3 inwards = faceCentre - vertex.position;
    const glm::vec3 spot =
        vertex.position + vertex.normal * gap + inwards * std::min(0.5f, 3 * gap / (glm::length(inwards) + 1e-9f));
    return 1 - settings_.strength * cover(toModel_ * glm::vec4(spot, 1), glm::mat3(toModel_) * vertex.normal);
  }

 private:
  float cover(glm::vec3 spot, glm::vec3 normal) const {
    const auto above = tree_.cast(spot, normal, settings_.reach * 4, onlyNode_);
    if (above && above->distance < settings_.reach * kThinLayer) return 0;
    if (above && above->fromBehind) return kBuried;
    const glm::vec3 right =
        glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::mat3 frame(right, glm::cross(normal, right), normal);
    float sum = 0;
    for (const glm::vec3& direction : kDirections) sum += 1 - freeShare(spot, frame * direction);
    return std::min(sum * 1.35f / kRays, 1.0f);
  }

  float freeShare(glm::vec3 spot, glm::vec3 direction) const {
    float distance = settings_.reach;
    if (settings_.ground && direction.y < 0) distance = std::clamp(spot.y / -direction.y, 0.0f, distance);
    if (const auto hit = tree_.cast(spot, direction, distance, onlyNode_)) distance = hit->distance;
    return distance * distance / (settings_.reach * settings_.reach);
  }

  /// A sunflower's spiral over the half sphere. The same for every point, so shading varies smoothly.
  static inline const std::array<glm::vec3, kRays> kDirections = [] {
    std::array<glm::vec3, kRays> directions;
    for (int i = 0; i < kRays; ++i) {
      const float share = (i + 0.5f) / kRays, angle = i * 2.39996f;
      directions[i] = {std::sqrt(share) * glm::vec2(std::cos(angle), std::sin(angle)), std::sqrt(1 - share)};
    }
    return directions;
  }();

  const RayTree& tree_;
  const Settings& settings_;
  glm::mat4 toModel_;
  int onlyNode_;
};

Vertex blend(const Vertex& a, const Vertex& b, float t) {
  return {glm::mix(a.position, b.position, t),
          a.normal == b.normal ? a.normal : glm::normalize(glm::mix(a.normal, b.normal, t)), glm::mix(a.uv, b.uv, t),
          glm::mix(a.color, b.color, t)};
}

Vertex dimmed(Vertex vertex, float brightness) {
  vertex.color *= glm::vec4(glm::vec3(brightness), 1);
  return vertex;
}

/// Measures a quad on a grid, then covers the grid with as few rectangles as show the same within the tolerance.
class QuadDivider {
 public:
  QuadDivider(const Face& quad, glm::ivec2 cells, const LightMeter& meter, float tolerance)
      : quad_(quad), cells_(cells), tolerance_(tolerance), isCorner_((cells.x + 1) * (cells.y + 1)) {
    for (int y = 0; y <= cells.y; ++y) {
      for (int x = 0; x <= cells.x; ++x) brightness_.push_back(meter.brightness(vertexAt({x, y}), quad.centre()));
    }
    divide({{0, 0}, cells});
  }

  void emit(Faces& faces) const {
    for (const Patch& patch : patches_) {
      const std::vector<Vertex> rim = rimOf(patch);
      if (rim.size() == 4) {
        faces.push_back({{rim[0], rim[1], rim[2], rim[3]}, 4});
        continue;
      }
      // The corners of smaller neighbours are on the rim too; a fan through all of them leaves no cracks.
      const Vertex hub = dimmed(vertexAt(glm::vec2(patch.low + patch.high) / 2.0f), estimate(patch, glm::vec2(0.5f)));
      for (size_t i = 0; i < rim.size(); ++i) faces.push_back({{hub, rim[i], rim[(i + 1) % rim.size()]}, 3});
    }
  }

 private:
  struct Patch {
    glm::ivec2 low, high;
    std::array<glm::ivec2, 4> corners() const { return {low, {high.x, low.y}, high, {low.x, high.y}}; }
  };

  size_t indexOf(glm::ivec2 point) const { return point.y * (cells_.x + 1) + point.x; }
  float measured(glm::ivec2 point) const { return brightness_[indexOf(point)]; }

  Vertex vertexAt(glm::vec2 point) const {
    const glm::vec2 t = point / glm::vec2(cells_);
    const auto& v = quad_.vertices;
    return blend(blend(v[0], v[1], t.x), blend(v[3], v[2], t.x), t.y);
  }

  float estimate(const Patch& patch, glm::vec2 t) const {
    const auto c = patch.corners();
    return glm::mix(glm::mix(measured(c[0]), measured(c[1]), t.x), glm::mix(measured(c[3]), measured(c[2]), t.x), t.y);
  }

  /// Cuts along the grid line that strays most from a straight blend between the patch's two sides.
  void divide(const Patch& patch) {
    float worst = tolerance_;
    int cutAxis = -1, cutLine = 0;
    for (const int axis : {0, 1}) {
      for (int line = patch.low[axis] + 1; line < patch.high[axis]; ++line) {
        const float error = errorAlong(patch, axis, line);
        if (error > worst) worst = error, cutAxis = axis, cutLine = line;
      }
    }
    if (cutAxis < 0) return keep(patch);
    Patch before = patch, after = patch;
    before.high[cutAxis] = after.low[cutAxis] = cutLine;
    divide(before);
    divide(after);
  }

  float errorAlong(const Patch& patch, int axis, int line) const {
    const float t = static_cast<float>(line - patch.low[axis]) / (patch.high[axis] - patch.low[axis]);
    float worst = 0;
    for (int across = patch.low[1 - axis]; across <= patch.high[1 - axis]; ++across) {
      const auto at = [&](int along) {
        return measured(axis == 0 ? glm::ivec2(along, across) : glm::ivec2(across, along));
      };
      worst = std::max(worst, std::abs(at(line) - glm::mix(at(patch.low[axis]), at(patch.high[axis]), t)));
    }
    return worst;
  }

  void keep(const Patch& patch) {
    patches_.push_back(patch);
    for (const glm::ivec2& corner : patch.corners()) isCorner_[indexOf(corner)] = true;
  }

  std::vector<Vertex> rimOf(const Patch& patch) const {
    std::vector<Vertex> rim;
    const auto corners = patch.corners();
    for (int side = 0; side < 4; ++side) {
      const glm::ivec2 end = corners[(side + 1) % 4], step = glm::sign(end - corners[side]);
      for (glm::ivec2 point = corners[side]; point != end; point += step) {
        if (isCorner_[indexOf(point)]) rim.push_back(dimmed(vertexAt(point), measured(point)));
      }
    }
    return rim;
  }

  const Face& quad_;
  glm::ivec2 cells_;
  float tolerance_;
  std::vector<bool> isCorner_;
  std::vector<float> brightness_;
  std::vector<Patch> patches_;
};

/// Only flat quads that are broad enough for it to show are divided.
glm::ivec2 cellsOf(const Face& face, float cell) {
  const auto& v = face.vertices;
  const glm::vec2 size(glm::distance(v[0].position, v[1].position), glm::distance(v[0].position, v[3].position));
  const float twist = glm::dot(v[3].position - v[0].position, glm::normalize(face.areaVector()));
  if (face.count < 4 || std::min(size.x, size.y) < cell * 0.7f || std::abs(twist) > 1e-3f) return {1, 1};
  return glm::clamp(glm::round(size / cell), 1.0f, 400.0f);
}

void shadeFace(Face face, const LightMeter& meter, const Settings& settings, Faces& result) {
  const glm::ivec2 cells = cellsOf(face, settings.cell);
  if (cells != glm::ivec2(1)) return QuadDivider(face, cells, meter, settings.tolerance).emit(result);
  const glm::vec3 centre = face.centre();
  for (Vertex& corner : face.corners()) corner = dimmed(corner, meter.brightness(corner, centre));
  result.push_back(face);
}

Faces shadeFaces(const Faces& faces, const LightMeter& meter, const Settings& settings) {
  constexpr size_t kBatch = 2000;
  std::vector<Faces> batches((faces.size() + kBatch - 1) / kBatch);
  inParallel(batches.size(), [&](size_t batch) {
    for (size_t i = batch * kBatch; i < std::min(faces.size(), (batch + 1) * kBatch); ++i) {
      shadeFace(faces[i], meter, settings, batches[batch]);
    }
  });
  Faces result;
  for (const Faces& batch : batches) result.insert(result.end(), batch.begin(), batch.end());
  return result;
}

Settings settingsOf(const Value& shade, const std::vector<Triangle>& triangles) {
  shade.allowKeys({"reach strength cell tolerance ground apart"});
  Bounds bounds;
  for (const Triangle& triangle : triangles)
    bounds.add(triangle.corner), bounds.add(triangle.corner + triangle.firstEdge);
  const float reach = shade["reach"].positive(std::clamp(glm::length(bounds.size()) * 0.1f, 0.01f, 1.4f));
  return {reach,
          glm::clamp(shade["strength"].number(0.7f), 0.0f, 1.0f),
          shade["cell"].positive(std::max(reach * 0.7f, 0.3f)),
          shade["tolerance"].positive(0.12f),
          shade["ground"].flag(),
          shade["apart"].flag()};
}

}  // namespace

void shadeModel(Model& model, const Value& shade, bool divide) {
  if (shade && !shade.isMap() && !shade.flag()) return;
  std::vector<Triangle> triangles = trianglesOf(model, takesShade);
  if (triangles.empty()) return;
  Settings settings = settingsOf(shade.isMap() ? shade : Value(), triangles);
  if (!divide) settings.cell = std::numeric_limits<float>::infinity();
  const RayTree tree(std::move(triangles));
  for (int node = 0; node < std::ssize(model.nodes); ++node) {
    const LightMeter meter(tree, settings, model.toModel(node), node);
    for (auto& [material, faces] : model.nodes[node].meshes) {
      if (takesShade(model.nodes[node], model.materials[material])) faces = shadeFaces(faces, meter, settings);
    }
  }
}

}  // namespace kelvard::baking
