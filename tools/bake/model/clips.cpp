/*
 * Turns clip recipes into lists of poses. For each moment of a clip, sampleClip makes a fresh
 * Poser, which starts from the model's rest pose, gathers the moves and turns of the clip and of
 * the clips it uses, and last bends the limbs that have to reach a target. addClips replaces the
 * rest pose only when all clips are sampled, since each sample starts from it.
 */
#include "bake/model/clips.h"

#include <fmt/format.h>

#include <algorithm>

#include "bake/recipe/cookbook.h"
#include "bake/recipe/copies.h"
#include "bake/recipe/curves.h"

namespace kelvard::baking {
namespace {

constexpr float kFramesPerSecond = 30;
constexpr int kDeepestUse = 16;

// The value eases out of one key and into the next: a quarter of the way between them it has
// covered 0.156 of the change.
glm::vec3 channelAt(const Value& channel, float t, glm::vec3 neutral) {
  const KeySpan span = keysAround(channel, t);
  return glm::mix(span.from.vec3(neutral), span.to.vec3(neutral), glm::smoothstep(0.0f, 1.0f, span.fraction));
}

/// Two perpendicular directions as a turn.
glm::quat frameOf(glm::vec3 along, glm::vec3 hinge) {
  along = glm::normalize(along);
  // Takes out what is not perpendicular. A hinge parallel to `along` leaves nothing to normalize,
  // and the result is no usable turn.
  hinge = glm::normalize(hinge - along * glm::dot(hinge, along));
  return glm::quat_cast(glm::mat3(hinge, along, glm::cross(hinge, along)));
}

/// Works out the pose of one moment of a clip.
class Poser {
 public:
  Poser(const Model& model, const ClipRecipes& recipes, float t)
      : model_(model), recipes_(recipes), t_(t), pose_(model.restPose()), turns_(pose_.size(), glm::vec3(0)) {}

  Pose poseOf(const Value& clip) && {
    apply(clip, {}, 0);
    // The angles are summed first and become a rotation once, so two clips that each turn a node
    // by 10 about X give 20.
    for (size_t node = 0; node < pose_.size(); ++node) pose_[node].rotation *= eulerTurn(turns_[node]);
    // Reaches come last, as they measure the finished pose and overwrite the rotations of the
    // limb's three nodes.
    for (const auto& [end, goal] : reaches_) reach(end, goal);
    return std::move(pose_);
  }

 private:
  struct Goal {
    int target;
    glm::vec3 bend;
    bool hingesBack;
  };

  /// The moves and turns of a clip add to those of the clips it uses.
  void apply(Value clip, const Value& arguments, int depth) {
    clip.allowKeys({"params let length only use with pose reach"});
    // A loop of clips would nest without end; it is caught at depth 17.
    if (depth > kDeepestUse) clip.fail("the clip uses itself");
    clip = clip.in(bindParameters(clip, arguments, clip.scope()));
    for (const Value& base : clip["use"].items()) {
      const Value name = base.isMap() ? base["use"] : base;
      if (!recipes_.contains(name.text())) name.fail(fmt::format("unknown clip '{}'", name.text()));
      // Used clips come before the clip's own channels, so its own reach for a node replaces
      // theirs. A base given as a bare name takes its arguments from the clip's `with`.
      apply(recipes_.at(name.text()), base.isMap() ? base["with"] : clip["with"], depth + 1);
    }
    forEachNode(clip["pose"], [&](int node, const Value& channels, const std::string&) { offset(node, channels); });
    forEachNode(clip["reach"], [&](int node, const Value& goal, const std::string& side) { aim(node, goal, side); });
  }

  /// A name with `$side` in it stands for the right and the left node, with `sx` as 1 and -1.
  void forEachNode(const Value& map, const std::function<void(int, const Value&, const std::string&)>& visit) {
    for (const std::string& name : map.keys()) {
      for (const std::string side : {"R", "L"}) {
        const Probe probe{{"t", t_}, {"sx", side == "R" ? 1 : -1}};
        const size_t slot = name.find("$side");
        // 'Foot$side' is visited as 'FootR' and 'FootL'; a name without `$side` is visited once,
        // as the right side.
        const std::string sided = slot == name.npos ? name : std::string(name).replace(slot, 5, side);
        const Value value = map.probed(&probe)[name];
        visit(nodeNamed(model_, sided, value), value, side);
        if (slot == name.npos) break;
      }
    }
  }

  void offset(int node, const Value& channels) {
    channels.allowKeys({"move turn scale"});
    // A move grows with the node: at a scale of 2, a move of 0.1 shifts it by 0.2.
    const float size = glm::length(model_.nodes[node].shaping[1]);
    pose_[node].position += channelAt(channels["move"], t_, glm::vec3(0)) * size;
    turns_[node] += channelAt(channels["turn"], t_, glm::vec3(0));
    pose_[node].scale *= channelAt(channels["scale"], t_, glm::vec3(1));
  }

  void aim(int end, const Value& goal, const std::string& side) {
    goal.allowKeys({"to bend knee"});
    const int middle = model_.nodes[end].parent;
    if (middle < 0 || model_.nodes[middle].parent < 0) goal.fail("a node that reaches needs two joints above it");
    const Value target = goal.in(goal.scope().withText("side", side))["to"];
    reaches_[end] = {nodeNamed(model_, target.text(), target), channelAt(goal["bend"], t_, {0, 0, -1}),
                     goal["knee"].flag()};
  }

  /// Bends the two joints above `end` so that it lies on the target, or points at it if that is too far.
  void reach(int end, const Goal& goal) {
    const int middle = model_.nodes[end].parent, top = model_.nodes[middle].parent;
    // Everything is worked out in the space of the upper joint's parent, which the rotations set
    // here do not affect.
    const glm::mat4 target =
        glm::inverse(model_.toModel(model_.nodes[top].parent, pose_)) * model_.toModel(goal.target, pose_);
    const float upper = glm::length(pose_[middle].position), lower = glm::length(pose_[end].position);
    const glm::vec3 toTarget = glm::vec3(target[3]) - pose_[top].position;
    // Keeps the triangle of the two bones possible: with bones of 0.4 each, a target 1.0 away
    // counts as 0.7999 away.
    const float distance = std::clamp(glm::length(toTarget), std::abs(upper - lower) + 1e-3f, upper + lower - 1e-4f);
    const glm::vec3 along = glm::normalize(toTarget);
    const glm::vec3 outwards = glm::normalize(goal.bend - along * glm::dot(goal.bend, along));
    // The law of cosines: two bones of 0.5 and a distance of 0.6 put the joint 0.3 along the line
    // and 0.4 to the side.
    const float ahead = (upper * upper - lower * lower + distance * distance) / (2 * distance);
    const glm::vec3 joint = along * ahead + outwards * std::sqrt(std::max(upper * upper - ahead * ahead, 0.0f));
    const glm::vec3 hinge = glm::cross(along, outwards) * (goal.hingesBack ? -1.0f : 1.0f);
    // The turn that swings a bone from its unturned direction, towards its child, into the wanted
    // one, with X as the hinge.
    const auto boneTurn = [&](int child, glm::vec3 direction) {
      return frameOf(direction, hinge) * glm::inverse(frameOf(pose_[child].position, {1, 0, 0}));
    };
    const glm::quat lowerTurn = boneTurn(end, along * distance - joint);
    pose_[top].rotation = boneTurn(middle, joint);
    pose_[middle].rotation = glm::inverse(pose_[top].rotation) * lowerTurn;
    pose_[end].rotation = glm::inverse(lowerTurn) * frameOf(target[1], target[0]);
    if (glm::any(glm::isnan(pose_[end].rotation))) throw std::domain_error(model_.nodes[end].name);
  }

  const Model& model_;
  const ClipRecipes& recipes_;
  float t_;
  // Has to stand before turns_, whose size is taken from it.
  Pose pose_;
  std::vector<glm::vec3> turns_;
  std::map<int, Goal> reaches_;
};

Clip sampleClip(const Model& model, const ClipRecipes& recipes, const std::string& name) {
  const Value& recipe = recipes.at(name);
  Clip clip{name, recipe["length"].positive(1)};
  if (recipe.has("only")) clip.root = nodeNamed(model, recipe["only"].text(), recipe["only"]);
  // A clip of 0.2 seconds gets 16 steps instead of 6, one of 2 seconds gets 60. Both ends are
  // sampled, which makes one frame more than steps.
  const int steps = std::clamp(static_cast<int>(clip.length * kFramesPerSecond), 16, 1000);
  try {
    for (int step = 0; step <= steps; ++step) {
      clip.frames.push_back(Poser(model, recipes, static_cast<float>(step) / steps).poseOf(recipe));
    }
  } catch (const std::domain_error& limb) {
    recipe.fail(
        fmt::format("'{}' cannot reach: its bones need length, and 'bend' must point off the limb", limb.what()));
  }
  return clip;
}

}  // namespace

void addClips(Model& model, const ClipRecipes& recipes, const Value& rest) {
  for (const auto& [name, recipe] : recipes) {
    if (!name.starts_with('_')) model.clips.push_back(sampleClip(model, recipes, name));
  }
  if (!rest) return;
  if (!recipes.contains(rest.text())) rest.fail(fmt::format("unknown clip '{}'", rest.text()));
  const Pose pose = sampleClip(model, recipes, rest.text()).frames[0];
  for (size_t node = 0; node < pose.size(); ++node) model.nodes[node].rest = pose[node];
}

int nodeNamed(const Model& model, const std::string& name, const Value& user) {
  if (const auto node = model.findNode(name)) return *node;
  std::vector<std::string> names;
  for (const Node& node : model.nodes) names.push_back(node.name);
  user.fail(fmt::format("unknown node '{}'{}", name, suggestion(name, names)));
}

}  // namespace kelvard::baking
