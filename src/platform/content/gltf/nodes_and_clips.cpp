/*
 * Turns a glTF file's scene and animations into a `Model` in the game's mirrored space. The reader
 * loads the meshes first, then walks the scene's nodes recursively, and builds the clips last. The
 * walk records each node's path under its index, and the clips find their targets in that record,
 * so the nodes must be read before them.
 */
#include "platform/content/gltf/gltf_file.h"

namespace kelvard {
namespace {

using Track = AnimationClip::Track;

constexpr int kDeepestTree = 100;

Quat toQuat(Vec4 xyzw) { return normalized(Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z)); }

// Mirroring a transform flips its first axis as well as its columns, hence the extra minus on x.
// With the x flip that `readKeys` gives positions, an identity's first column becomes (-1, 0, 0)
// and then (1, 0, 0) again.
void readMatrix(const std::vector<double>& numbers, ModelNode& node) {
  const auto column = [&](int i) { return mirrored({numbers[4 * i], numbers[4 * i + 1], numbers[4 * i + 2]}); };
  const Vec3 x = -column(0), y = column(1), z = column(2);
  node.position = column(3);
  node.rotation = lookRotation(glm::normalize(z), glm::normalize(y));
  // A rotation cannot hold a reflection, so the determinant's sign goes into the x scale: axes
  // (-2, 0, 0), (0, 1, 0) and (0, 0, 1) give (-2, 1, 1).
  node.scale = {length(x) * signOf(dot(cross(x, y), z)), length(y), length(z)};
}

void readPose(const tinygltf::Node& source, ModelNode& node) {
  const std::vector<double>&t = source.translation, &r = source.rotation, &s = source.scale;
  if (source.matrix.size() == 16) readMatrix(source.matrix, node);
  // The separate parts come after the matrix and so win over it; an absent part leaves what the
  // node already has.
  if (t.size() == 3) node.position = mirrored({t[0], t[1], t[2]});
  if (r.size() == 4) node.rotation = toQuat(mirroredRotation({r[0], r[1], r[2], r[3]}));
  if (s.size() == 3) node.scale = {s[0], s[1], s[2]};
}

// A missing tag or layer reads as empty text. The mere presence of `collider` counts, even if its
// value is false, while only a boolean false in `visible` hides the node.
void readExtras(const tinygltf::Value& extras, ModelNode& node) {
  if (!extras.IsObject()) return;
  node.tag = extras.Get("tag").Get<std::string>();
  node.layer = extras.Get("layer").Get<std::string>();
  node.collides = extras.Has("collider");
  node.visible = !extras.Get("visible").IsBool() || extras.Get("visible").Get<bool>();
}

// Three siblings named Arm become Arm, Arm_2 and Arm_3. The insert both tests a name and claims
// it, after the separators of paths and asset names are replaced.
std::string usableName(std::string name, std::set<std::string>& taken) {
  if (name.empty()) name = "Node";
  std::replace_if(
      name.begin(), name.end(), [](char letter) { return letter == '/' || letter == '#'; }, '_');
  std::string unique = name;
  for (int number = 2; !taken.insert(unique).second; ++number) unique = fmt::format("{}_{}", name, number);
  return unique;
}

class ModelReader {
 public:
  explicit ModelReader(const AssetSource& source) : file_(source.file), meshes_(readMeshes(file_, source.content)) {}

  Model read() {
    Model model;
    if (!file_->scenes.empty()) {
      // tinygltf gives -1 where the file names no default scene; the first one is used then.
      model.nodes = nodes(file_.item(file_->scenes, std::max(file_->defaultScene, 0), "scene").nodes, "", 0);
    }
    for (const tinygltf::Animation& animation : file_->animations) model.clips.push_back(clip(animation));
    return model;
  }

 private:
  std::vector<ModelNode> nodes(const std::vector<int>& indices, const std::string& prefix, int depth) {
    std::vector<ModelNode> siblings;
    std::set<std::string> names;
    for (const int index : indices) {
      const tinygltf::Node& source = file_.item(file_->nodes, index, "node");
      ModelNode& node = siblings.emplace_back(ModelNode{usableName(source.name, names)});
      // Recorded before the children are read, so that a child pointing back to an ancestor is
      // caught, as is a node with two parents. The depth limit bounds the recursion on long
      // chains.
      const bool isNew = paths_.emplace(index, prefix + node.name).second;
      if (!isNew || depth > kDeepestTree) file_.fail("its nodes do not form a tree");
      readPose(source, node);
      readExtras(source.extras, node);
      if (source.mesh >= 0) node.mesh = file_.item(meshes_, source.mesh, "mesh");
      node.children = nodes(source.children, prefix + node.name + "/", depth + 1);
    }
    return siblings;
  }

  Asset<AnimationClip> clip(const tinygltf::Animation& source) const {
    static const std::map<std::string, Track::Channel> kChannels{{"translation", Track::Channel::Position},
                                                                 {"rotation", Track::Channel::Rotation},
                                                                 {"scale", Track::Channel::Scale}};
    AnimationClip result{source.name};
    for (const tinygltf::AnimationChannel& channel : source.channels) {
      // Leaves out nodes outside the scene that was read, and targets other than the three above,
      // such as morph weights.
      if (!paths_.contains(channel.target_node) || !kChannels.contains(channel.target_path)) continue;
      Track& track =
          result.tracks.emplace_back(Track{paths_.at(channel.target_node), kChannels.at(channel.target_path)});
      readKeys(file_.item(source.samplers, channel.sampler, "sampler"), track);
      // The keys are known to be sorted here, so the last is the latest. Tracks ending at 1.5 and
      // 2 give a length of 2.
      result.length = std::max(result.length, track.times.back());
    }
    return std::make_shared<AnimationClip>(std::move(result));
  }

  /// A spline's keys are joined by straight lines: its tangents, which stand before and after each value, are dropped.
  void readKeys(const tinygltf::AnimationSampler& sampler, Track& track) const {
    const auto times = file_.read(sampler.input), values = file_.read(sampler.output);
    const size_t stride = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
    if (values.size() != times.size() * stride) file_.fail("a clip has not one value for each key");
    track.stepped = sampler.interpolation == "STEP";
    for (size_t i = 0; i < times.size(); ++i) {
      // For a spline, key 1 takes value 1 * 3 + 1 = 4, the middle of its three; otherwise the
      // offset is 0.
      Vec4 value = values[i * stride + stride / 2];
      if (track.channel == Track::Channel::Position) value.x = -value.x;
      track.values.push_back(track.channel == Track::Channel::Rotation ? mirroredRotation(value) : value);
      track.times.push_back(static_cast<float>(times[i].x));
    }
    if (!std::is_sorted(track.times.begin(), track.times.end())) file_.fail("a clip's keys are out of order");
  }

  // Must stand before `meshes_`, since members are initialised in this order and `readMeshes` uses
  // the file.
  GltfFile file_;
  std::vector<Asset<Mesh>> meshes_;
  std::map<int, std::string> paths_;  // of the nodes, by index
};

}  // namespace

Asset<Model> Model::load(const AssetSource& source) { return std::make_shared<Model>(ModelReader(source).read()); }

}  // namespace kelvard
