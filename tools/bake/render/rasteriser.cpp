/*
 * Draws batches of faces into an image on the processor. A shadow map is filled first with depths
 * as seen from the sun; the canvas then clips, projects and scans each triangle, keeps the nearest
 * point per pixel and lights it with the help of that map. Both share `scan`, which interpolates
 * three numbers across a triangle. Blended batches come after all the others, and the enlarged
 * picture is shrunk at the end.
 */
#include "bake/render/rasteriser.h"

#include <algorithm>

namespace kelvard::baking {
namespace {

// Triangles are cut here before projection, so the division by depth never meets zero or a point
// behind the eye.
constexpr float kNearPlane = 0.02f;
// Texture and picture colours are stored with this exponent, while lighting is reckoned in linear
// values.
constexpr float kGamma = 2.2f;

/// A corner on the screen, and the shares of the source triangle's corners in it, divided by depth.
struct ScreenPoint {
  glm::vec2 pixel;
  glm::vec3 shares;
};

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// Calls `plot(x, y, shares)` for each pixel whose centre the triangle covers.
template <class Plot>
void scan(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, glm::ivec2 size, const Plot& plot) {
  const float area = cross2(b.pixel - a.pixel, c.pixel - a.pixel);
  if (area == 0) return;
  const glm::ivec2 low = glm::clamp(glm::min(a.pixel, glm::min(b.pixel, c.pixel)), glm::vec2(0), glm::vec2(size));
  const glm::ivec2 high =
      glm::clamp(glm::max(a.pixel, glm::max(b.pixel, c.pixel)) + 1.0f, glm::vec2(0), glm::vec2(size));
  for (int y = low.y; y < high.y; ++y) {
    for (int x = low.x; x < high.x; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f), pa = a.pixel - p, pb = b.pixel - p, pc = c.pixel - p;
      // Each weight is the area opposite a corner as a share of the whole. Dividing by the signed
      // area makes the weights positive inside for either winding, and they add up to 1.
      const glm::vec3 w = glm::vec3(cross2(pb, pc), cross2(pc, pa), cross2(pa, pb)) / area;
      // Points on an edge count as covered, so neighbouring triangles leave no gap between them.
      if (w.x >= 0 && w.y >= 0 && w.z >= 0) plot(x, y, a.shares * w.x + b.shares * w.y + c.shares * w.z);
    }
  }
}

template <class Visit>
void forEachTriangle(const Faces& faces, const Visit& visit) {
  for (const Face& face : faces) {
    // Splits a face into a fan round its first corner: a quad gives 0 1 2 and 0 2 3. This suits
    // convex faces; fewer than three corners give nothing.
    for (int i = 2; i < face.count; ++i) visit(face.vertices[0], face.vertices[i - 1], face.vertices[i]);
  }
}

class ShadowMap {
 public:
  // Looks along the sun's rays without perspective. A texel is the box's diagonal divided by the
  // map size, so the box fits whatever the sun's angle: 7.68 metres on 768 texels makes 1
  // centimetre. The slightly tilted up vector keeps a sun straight overhead from being parallel to
  // it. A depth of 1e30 means that nothing is in the way.
  ShadowMap(const std::vector<Batch>& batches, const Lighting& lighting, int size)
      : size_(size),
        centre_(lighting.shadowed.centre()),
        texel_(glm::length(lighting.shadowed.size()) / size),
        toSun_(glm::inverse(glm::quatLookAt(lighting.towardsSun, glm::normalize(glm::vec3(0.01f, 1, 0.02f))))),
        depths_(size * size, 1e30f) {
    for (const Batch& batch : batches) {
      // Masked and blended materials cast no shadow.
      if (batch.material.alpha != Material::Alpha::kOpaque) continue;
      forEachTriangle(batch.faces, [&](const Vertex& a, const Vertex& b, const Vertex& c) {
        scan(
            project(a.position), project(b.position), project(c.position), glm::ivec2(size_),
            [&](int x, int y, glm::vec3 depth) { depths_[y * size_ + x] = std::min(depths_[y * size_ + x], depth.x); });
      });
    }
  }

  float sunlight(glm::vec3 position, glm::vec3 normal) const {
    // Moving three texels off the surface keeps it from shadowing itself.
    const ScreenPoint point = project(position + normal * texel_ * 3.0f);
    float lit = 0;
    for (int tap = 0; tap < 9; ++tap) {
      const glm::ivec2 texel = glm::ivec2(point.pixel) + glm::ivec2(tap % 3 - 1, tap / 3 - 1);
      // Nine taps soften the edge: six lit ones give 0.67. Places off the map count as lit, and
      // that test must come first because it guards the index.
      lit += texel != glm::clamp(texel, 0, size_ - 1) || point.shares.x < depths_[texel.y * size_ + texel.x] + texel_;
    }
    return lit / 9;
  }

 private:
  ScreenPoint project(glm::vec3 position) const {
    const glm::vec3 seen = toSun_ * (position - centre_);
    // All three shares hold the same depth, so `scan` interpolates it in each of them.
    return {glm::vec2(seen) / texel_ + size_ / 2.0f, glm::vec3(seen.z)};
  }

  int size_;
  glm::vec3 centre_;
  float texel_;  ///< Metres.
  glm::mat3 toSun_;
  std::vector<float> depths_;
};

class Canvas {
 public:
  // Nearness starts at zero, infinitely far, so any point in front of the eye beats it. Lighting
  // and shadows are kept by reference and must outlive the canvas.
  Canvas(const Viewpoint& viewpoint, const Lighting& lighting, const ShadowMap& shadows, glm::ivec2 size)
      : image_(size),
        nearness_(size.x * size.y, 0),
        eye_(viewpoint.eye),
        toView_(glm::inverse(viewpoint.turn)),
        focal_(size.y / 2.0f / std::tan(glm::radians(viewpoint.fieldOfView / 2))),
        lighting_(lighting),
        shadows_(shadows) {}

  void draw(const Batch& batch) {
    forEachTriangle(batch.faces, [&](const Vertex& a, const Vertex& b, const Vertex& c) {
      const bool seenFromFront =
          glm::dot(glm::cross(b.position - a.position, c.position - a.position), eye_ - a.position) > 0;
      if (!seenFromFront && !batch.material.doubleSided) return;
      const std::vector<ScreenPoint> outline = clipAndProject({a.position, b.position, c.position});
      for (size_t i = 2; i < outline.size(); ++i) {
        scan(outline[0], outline[i - 1], outline[i], image_.size, [&](int x, int y, glm::vec3 w) {
          // The shares were divided by depth, so their sum is one over the depth here, and
          // dividing by it corrects for perspective. Midway on screen between corners at depths 1
          // and 3 they are 0.5 and 0.167, which become 0.75 and 0.25.
          const float nearness = w.x + w.y + w.z;
          if (nearness <= nearness_[y * image_.size.x + x]) return;
          w /= nearness;
          plot(x, y, nearness, batch,
               {glm::mat3(a.position, b.position, c.position) * w,
                glm::normalize(glm::mat3(a.normal, b.normal, c.normal) * w), glm::mat3x2(a.uv, b.uv, c.uv) * w,
                glm::mat3x4(a.color, b.color, c.color) * w});
        });
      }
    });
  }

  const Image& image() const { return image_; }

 private:
  // Walks the three edges, keeping corners in front of the near plane and adding one where an edge
  // crosses it. One corner behind gives four points, all behind give none. Points are noted as
  // shares of the original corners, so normals and colours can be interpolated from the uncut
  // triangle.
  std::vector<ScreenPoint> clipAndProject(glm::mat3 corners) const {
    for (int i = 0; i < 3; ++i) corners[i] = toView_ * (corners[i] - eye_);
    std::vector<ScreenPoint> outline;
    const auto add = [&](glm::vec3 shares) {
      const glm::vec3 seen = corners * shares;
      outline.push_back(
          {glm::vec2(seen.x, -seen.y) * focal_ / seen.z + glm::vec2(image_.size) / 2.0f, shares / seen.z});
    };
    for (int i = 0; i < 3; ++i) {
      const float from = corners[i].z - kNearPlane, to = corners[(i + 1) % 3].z - kNearPlane;
      if (from >= 0) add(glm::mat3(1)[i]);
      if ((from >= 0) != (to >= 0)) add(glm::mix(glm::mat3(1)[i], glm::mat3(1)[(i + 1) % 3], from / (from - to)));
    }
    return outline;
  }

  void plot(int x, int y, float nearness, const Batch& batch, const Vertex& point) {
    glm::vec4 color = point.color * batch.material.color;
    if (batch.texture) color *= glm::pow(batch.texture->sample(point.uv), glm::vec4(kGamma, kGamma, kGamma, 1));
    // Leaves before the nearness is written, so that what lies behind a hole can still be drawn.
    if (batch.material.alpha == Material::Alpha::kMask && color.a < 0.5f) return;
    // Blended points leave the nearness alone: they are hidden by solid surfaces but do not hide
    // one another.
    if (batch.material.alpha != Material::Alpha::kBlend) color.a = 1, nearness_[y * image_.size.x + x] = nearness;
    const glm::vec3 lit = glm::min(light(color, point, batch.material), 1.0f);
    image_.at(x, y) = over({glm::pow(lit, glm::vec3(1 / kGamma)), color.a}, image_.at(x, y));
  }

  glm::vec3 light(glm::vec3 color, const Vertex& point, const Material& material) const {
    const float facing = glm::dot(point.normal, lighting_.towardsSun);
    const glm::vec3 sun =
        facing > 0 ? lighting_.sun * facing * shadows_.sunlight(point.position, point.normal) : glm::vec3(0);
    const glm::vec3 halfway = glm::normalize(glm::normalize(eye_ - point.position) + lighting_.towardsSun);
    const float gloss = 1 - material.roughness;
    // Rough surfaces get a wide, weak highlight: roughness 0.5 gives exponent 28 and strength
    // 0.25, roughness 1 gives none.
    const float glint =
        std::pow(std::max(glm::dot(point.normal, halfway), 0.0f), 8 + 80 * gloss * gloss) * gloss * gloss;
    // Ambient light runs from `bounce` on faces turned down to `sky` on those turned up. The glint
    // is scaled by the shadowed sun and so vanishes in shade, while the emissive part ignores
    // light altogether.
    color = color * (sun + glm::mix(lighting_.bounce, lighting_.sky, point.normal.y / 2 + 0.5f)) + sun * glint * 0.5f +
            material.emissive;
    if (lighting_.fogDistance <= 0) return color;
    return glm::mix(lighting_.fog, color,
                    std::exp(-std::pow(glm::distance(eye_, point.position) / lighting_.fogDistance, 2.0f)));
  }

  Image image_;
  std::vector<float> nearness_;  ///< One over the depth.
  glm::vec3 eye_;
  glm::mat3 toView_;
  float focal_;  ///< Pixels.
  const Lighting& lighting_;
  const ShadowMap& shadows_;
};

}  // namespace

Image rasterise(const std::vector<Batch>& batches, const Viewpoint& viewpoint, const Lighting& lighting,
                glm::ivec2 size) {
  // Small pictures get nine samples per pixel, larger ones four.
  const int supersampling = size.x * size.y <= 256 * 256 ? 3 : 2;
  const ShadowMap shadows(batches, lighting, glm::length(lighting.shadowed.size()) > 20 ? 2048 : 768);
  Canvas canvas(viewpoint, lighting, shadows, size * supersampling);
  // Solid surfaces must be finished first, as blended ones mix with what is already there. Among
  // themselves the blended batches keep the order of the list.
  for (const bool blended : {false, true}) {
    for (const Batch& batch : batches) {
      if ((batch.material.alpha == Material::Alpha::kBlend) == blended) canvas.draw(batch);
    }
  }
  return canvas.image().shrunk(supersampling);
}

}  // namespace kelvard::baking
