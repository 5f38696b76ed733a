/*
 * Turns a render entry into a picture by posing the model, gathering its faces into batches and
 * choosing a viewpoint and light for the rasteriser. `renderPortrait` runs the steps, and their
 * order matters: the stage is filled first, its bounds and framing are taken from the batches, and
 * only then is the ground added. `Stage` calls itself for attachments, so an attached model may
 * carry others.
 */
#include "bake/render/portrait.h"

#include <algorithm>

#include <fmt/format.h>

#include "bake/model/clips.h"
#include "bake/model/finish.h"
#include "bake/recipe/copies.h"
#include "bake/render/rasteriser.h"

namespace kelvard::baking {
namespace {

// Attachments accept the first row only, the shot itself both. An option missing from these rows
// is refused as an unknown key, so a new one must be added here too.
constexpr std::string_view kSubjectKeys = "model clip time hide textures attach collision";
constexpr std::string_view kShotKeys =
    "view views frames eye look fov zoom ground sun sunColor skyColor fog fogDistance";
constexpr float kShadowRange = 110;  // Metres round the eye; farther shadows would cost the near ones their edge.

// Starts from the rest pose and lays the clips over it in order. Each clip sets only the nodes
// under its root, so a later one replaces an earlier one just where they overlap.
Pose poseOf(const Model& model, const Value& clips, float time) {
  Pose pose = model.restPose();
  for (const Value& name : clips.items()) {
    const auto clip = std::ranges::find(model.clips, name.text(), &Clip::name);
    if (clip == model.clips.end()) name.fail("unknown clip '" + name.text() + "'");
    // Takes the nearest frame without blending: time 0.5 of 11 frames gives frame 5. A clip needs
    // at least one frame.
    const Pose& frame = clip->frames[std::lround(glm::clamp(time, 0.0f, 1.0f) * (clip->frames.size() - 1))];
    for (int node = 0; node < std::ssize(pose); ++node) {
      if (model.isWithin(node, clip->root)) pose[node] = frame[node];
    }
  }
  return pose;
}

/// Gathers posed models into batches.
class Stage {
 public:
  explicit Stage(Commission& commission) : commission_(commission) {}

  void add(const Value& subject, const glm::mat4& placement, std::optional<float> time) {
    // The subject is either a map of options or a bare model name. For a bare name the options
    // stay absent, so every lookup below falls back to its default.
    const Value options = subject.isMap() ? subject : Value(), name = options ? options["model"] : subject;
    const std::shared_ptr<const Model> model = commission_.model(name.text(), name);
    const Pose pose = poseOf(*model, options["clip"], time.value_or(options["time"].number(0)));
    for (int node = 0; node < std::ssize(model->nodes); ++node) {
      const glm::mat4 matrix = placement * model->toModel(node, pose);
      // A node scaled to nothing along an axis has determinant zero and is left out.
      if (isShown(*model, node, options) && glm::determinant(matrix) != 0)
        addNode(*model, node, matrix, options["textures"]);
    }
    checkDressed(*model, options["textures"]);
    for (const std::string& node : options["attach"].keys()) {
      const Value attached = options["attach"][node];
      if (attached.isMap()) attached.allowKeys({kSubjectKeys});
      // The attachment follows the node's posed matrix, even if that node is hidden. It gets no
      // time from outside and so reads its own `time`, or 0.
      add(attached, placement * model->toModel(nodeNamed(*model, node, attached), pose), std::nullopt);
    }
  }

  // Spans twenty times the diagonal of the bounds to each side. It lies slightly below zero so
  // that it does not compete in depth with faces at height zero, and its corners are ordered so
  // that the front faces up.
  void addGround(glm::vec3 color, const Bounds& bounds) {
    const float reach = glm::length(bounds.size()) * 20;
    Face face{.count = 4};
    for (int i = 0; i < 4; ++i) {
      face.vertices[i] = {
          glm::vec3(i / 2 ? reach : -reach, -0.002f, i % 3 ? reach : -reach), {0, 1, 0}, {}, {color, 1}};
    }
    batches.push_back({{face}});
  }

  std::vector<Batch> batches;

 private:
  static bool isShown(const Model& model, int node, const Value& options) {
    // Hiding a node hides everything beneath it as well.
    const auto hides = [&](const Value& name) { return model.isWithin(node, nodeNamed(model, name.text(), name)); };
    const bool wanted = options["collision"].flag() ? model.nodes[node].collides : model.nodes[node].visible;
    return wanted && std::ranges::none_of(options["hide"].items(), hides);
  }

  /// A texture for a material that the model does not have would leave the picture undressed without a word.
  static void checkDressed(const Model& model, const Value& textures) {
    std::vector<std::string> names;
    for (const auto& material : model.materials) names.push_back(material.name.substr(0, material.name.find('/')));
    for (const std::string& material : textures.keys()) {
      if (std::ranges::find(names, material) != names.end()) continue;
      textures[material].fail(
          fmt::format("'{}' dresses no material of the model{}", material, suggestion(material, names)));
    }
  }

  /// `textures` names a material without its variant: `figure` covers `figure/Walker`.
  void addNode(const Model& model, int node, const glm::mat4& matrix, const Value& textures) {
    for (const auto& [index, faces] : model.nodes[node].meshes) {
      // The batch holds its own copy of the faces, so moving them into the scene leaves the shared
      // model untouched.
      Batch& batch = batches.emplace_back(faces, model.materials[index]);
      transformFaces(batch.faces, matrix);
      const Value dress = textures[batch.material.name.substr(0, batch.material.name.find('/'))];
      // Without an entry in `textures` the material's own texture is used; if that is empty too,
      // the faces show their colours alone.
      const std::string texture = dress.text(batch.material.texture);
      if (!texture.empty()) batch.texture = commission_.texture(texture, dress);
    }
  }

  Commission& commission_;
};

/// Degrees round the model from its front towards its right side, and above the horizon.
glm::vec2 anglesOf(const Value& view) {
  // The rows match the names below in order, and an absent view takes the first, `quarter`. The
  // top view stops short of 90 degrees, which leaves `lightingOf` a horizontal direction to place
  // the sun by.
  constexpr glm::vec2 kAngles[] = {{35, 18}, {0, 0}, {180, 0}, {90, 0}, {-90, 0}, {180, 89.9f}};
  return view.isList() ? view.vec2() : kAngles[view.choice({"quarter", "front", "back", "right", "left", "top"})];
}

/// Stands back until every vertex is in the picture.
Viewpoint framing(const std::vector<Batch>& batches, glm::vec2 angles, float fieldOfView, float aspect, float zoom) {
  const glm::quat turn = eulerTurn({angles.y, angles.x + 180, 0});
  // The factor 0.94 leaves a margin at the edges. A zoom above 1 widens the assumed slope, which
  // brings the eye closer and may crop the model.
  const glm::vec2 slope = std::tan(glm::radians(fieldOfView / 2)) * glm::vec2(aspect, 1) * 0.94f * zoom;
  glm::vec2 low(1e30f), high(-1e30f);
  for (const Batch& batch : batches) {
    for (const Face& face : batch.faces) {
      for (const Vertex& corner : face.corners()) {
        const glm::vec3 seen = glm::inverse(turn) * corner.position;
        // Each vertex limits how near the eye may stand. Sliding it along the edges of the view to
        // depth zero reduces all vertices to one lowest and one highest value per axis.
        low = glm::min(low, glm::vec2(seen) + seen.z * slope);
        high = glm::max(high, glm::vec2(seen) - seen.z * slope);
      }
    }
  }
  // Depth at which both edges just touch: extremes of -1 and 1 with a slope of 0.2 give -5, five
  // units back. The smaller of the two depths is the farther one, so both width and height fit.
  const glm::vec2 depth = (low - high) / (2.0f * slope);
  return {turn * glm::vec3((low + high) / 2.0f, std::min(depth.x, depth.y)), turn, fieldOfView};
}

Viewpoint viewpointOf(const Value& shot, const Value& view, const std::vector<Batch>& batches, float aspect) {
  // A view, whether passed in or written in the shot, takes precedence over `eye`.
  if (!shot.has("eye") || view) {
    return framing(batches, anglesOf(view), shot["fov"].positive(22), aspect, shot["zoom"].positive(1));
  }
  const glm::vec3 eye = shot["eye"].vec3(), ahead = shot["look"].vec3(eye + glm::vec3(0, 0, 1)) - eye;
  // Pitch is negative when looking up, hence the minus; `lightingOf` turns the sun's height the
  // same way.
  const glm::vec3 angles(std::atan2(-ahead.y, std::hypot(ahead.x, ahead.z)), std::atan2(ahead.x, ahead.z), 0);
  return {eye, eulerTurn(glm::degrees(angles)), shot["fov"].positive(60)};
}

Lighting lightingOf(RecipeReader& reader, const Value& shot, const Viewpoint& viewpoint, Bounds bounds) {
  const glm::vec3 ahead = viewpoint.turn * glm::vec3(0, 0, 1);
  // By default the sun stands 42 degrees high and 220 degrees round from the viewing direction, so
  // 40 degrees off straight behind the viewer, and it moves along with the view.
  const glm::vec2 sun = shot["sun"].vec2({glm::degrees(std::atan2(ahead.x, ahead.z)) + 220, 42});
  Lighting lighting{.towardsSun = eulerTurn({-sun.y, sun.x, 0}) * glm::vec3(0, 0, 1), .shadowed = bounds};
  if (shot.has("sunColor")) lighting.sun = toLinear(reader.color(shot["sunColor"]));
  if (shot.has("skyColor"))
    lighting.sky = toLinear(reader.color(shot["skyColor"])), lighting.bounce = lighting.sky * 0.5f;
  if (shot.has("fog"))
    lighting.fog = toLinear(reader.color(shot["fog"])), lighting.fogDistance = shot["fogDistance"].positive(250);
  if (shot.has("eye")) {
    // The box is centred 77 metres ahead and reaches 110 each way, so the eye is still inside it.
    // Cutting it to the bounds keeps the shadow map's texels small.
    const glm::vec3 focus = viewpoint.eye + ahead * kShadowRange * 0.7f;
    lighting.shadowed = {glm::max(bounds.low, focus - kShadowRange), glm::min(bounds.high, focus + kShadowRange)};
  }
  return lighting;
}

}  // namespace

Image renderPortrait(Commission& commission, const Value& shot, glm::ivec2 size, const Value& view,
                     std::optional<float> time) {
  const Value options = shot.isMap() ? shot : Value();
  options.allowKeys({kSubjectKeys, kShotKeys});
  Stage stage(commission);
  stage.add(shot, glm::mat4(1), time);
  if (stage.batches.empty()) shot.fail("there is nothing to see");
  Bounds bounds;
  for (const Batch& batch : stage.batches) bounds.add(batch.faces);
  const Viewpoint viewpoint =
      viewpointOf(options, view ? view : options["view"], stage.batches, static_cast<float>(size.x) / size.y);
  // Added after bounds and framing, since its size would otherwise push the eye far back and
  // coarsen the shadows.
  if (options.has("ground")) stage.addGround(toLinear(commission.reader().color(options["ground"])), bounds);
  return rasterise(stage.batches, viewpoint, lightingOf(commission.reader(), options, viewpoint, bounds), size);
}

}  // namespace kelvard::baking
