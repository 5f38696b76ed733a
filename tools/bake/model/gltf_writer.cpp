/*
 * Turns a model into one binary glTF string: a JSON description followed by a single block of raw
 * numbers. GltfWriter does the conversion in its constructor, going through materials, then nodes
 * with their meshes, then clips; each step appends items to JSON lists, and later items refer to
 * earlier ones by index. Mesh data goes straight into the block, while animation keys gather in a
 * second buffer that joins it at the end. Geometry and transforms are mirrored in X on the way, so
 * triangles change their winding too.
 */
#include "bake/model/gltf_writer.h"

#include <algorithm>
#include <glm/gtc/type_precision.hpp>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>

#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

using Json = nlohmann::json;

// The numbers by which glTF names the type of an accessor's components. Each has to agree with the
// C++ type of the values passed along with it, as nothing here checks that.
constexpr int kByte = 5120, kUnsignedByte = 5121, kShort = 5122, kUnsignedShort = 5123, kUnsignedInt = 5125,
              kFloat = 5126;
constexpr int kVertexBuffer = 34962, kIndexBuffer = 34963;

// Negating one axis swaps the handedness. It also turns triangles inside out, which Primitive
// makes up for by its index order.
glm::vec3 mirrored(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A mirror in X keeps x and w of a turn and negates y and z: a quarter turn about Y, (0, 0.707, 0,
// 0.707), becomes (0, -0.707, 0, 0.707), the same turn the other way.
glm::vec4 mirrored(glm::quat q) { return glm::normalize(glm::vec4(q.x, -q.y, -q.z, q.w)); }

template <int N>
Json toJson(glm::vec<N, float> v) {
  return std::vector<float>(&v.x, &v.x + N);
}

/// Indexed triangles in glTF's space, with like vertices shared.
struct Primitive {
  // The four vertex lists run in parallel: entry i of each belongs to vertex i, and `indices`
  // counts into all of them.
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  /// Normals take a byte an axis, padded to four, and colours a byte a channel: a third of the size of floats, and
  /// no difference that shows on facets and shading.
  std::vector<glm::i8vec4> packedNormals;
  std::vector<glm::u8vec4> colors;
  std::vector<uint32_t> indices;

  size_t taken = 0;  ///< Of the faces that it was offered.

  /// Takes faces from the front until the vertices would no longer be counted by two-byte indices, which halves the
  /// size of a large map's indices.
  Primitive(std::span<const Face> faces, bool visible, bool textured) {
    // A face is taken whole or not at all, and the test assumes that all its corners are new. At
    // 65531 vertices a triangle still fits, with 65534 in all, but a quad has to wait for the next
    // primitive.
    constexpr size_t kMostVertices = 0xfffe;
    std::unordered_map<uint64_t, uint32_t> known;
    const auto add = [&](const Vertex& v) {
      // The key alone decides whether two vertices are one; their values are not compared again.
      // Hidden meshes are written without normals and colours, so those must not keep vertices
      // apart there.
      uint64_t key = hashPoint(v.position);
      if (visible)
        key = mixHash(mixHash(key, hashPoint(v.normal / 200.0f)), hashPoint(glm::sqrt(glm::vec3(v.color)) / 250.0f));
      if (textured) key = mixHash(key, hashPoint(glm::vec3(v.uv / 10.0f, 0)));
      // The size before the push below is the index that a new vertex is about to get.
      const auto [slot, isNew] = known.try_emplace(key, positions.size());
      indices.push_back(slot->second);
      if (!isNew) return;
      positions.push_back(mirrored(v.position));
      const glm::vec3 normal = mirrored(v.normal);
      // An axis runs from -127 to 127, so 1 becomes 127. The fourth byte is only padding.
      packedNormals.emplace_back(glm::round(glm::clamp(normal, -1.0f, 1.0f) * 127.0f), 0);
      uvs.push_back(v.uv);
      colors.emplace_back(glm::round(glm::clamp(v.color, 0.0f, 1.0f) * 255.0f));
    };
    for (const Face& face : faces) {
      if (positions.size() + face.count > kMostVertices) break;
      // Fans out from corner 0 with the last two corners swapped, to undo the flip by the mirror:
      // a quad 0 1 2 3 gives 0 2 1 and 0 3 2.
      for (int i = 2; i < face.count; ++i) add(face.vertices[0]), add(face.vertices[i]), add(face.vertices[i - 1]);
      ++taken;
    }
  }
};

/// One property of a node that a clip can drive, as four numbers of which `width` count.
struct Property {
  const char* name;
  int width;
  // Reads the property from a transform, already mirrored for glTF.
  glm::vec4 (*of)(const Transform&);
};

// The names are the paths that glTF's animation channels use. Scale needs no mirroring, since a
// stretch along X is the same either way.
constexpr Property kProperties[] = {
    {"translation", 3, [](const Transform& t) { return glm::vec4(mirrored(t.position), 0); }},
    {"rotation", 4, [](const Transform& t) { return mirrored(t.rotation); }},
    {"scale", 3, [](const Transform& t) { return glm::vec4(t.scale, 0); }},
};

// For positions this is 0.3 mm; for unit quaternions it is a turn of about 0.03 degrees.
bool isNear(glm::vec4 a, glm::vec4 b) { return glm::distance(a, b) < 3e-4f; }

/// The frames that a straight blend between their kept neighbours would not give back.
std::vector<size_t> framesToKeep(const std::vector<glm::vec4>& values) {
  // Stretches a line from the last kept frame to an ever later `end`. For 0, 1, 2, 2, 2 the line
  // from frame 0 to frame 3 misses frame 1, so frame 2 is kept; the result is frames 0, 2 and 4.
  std::vector<size_t> kept{0};
  for (size_t end = 2; end < values.size(); ++end) {
    const size_t start = kept.back();
    for (size_t i = start + 1; i < end && kept.back() == start; ++i) {
      const float t = static_cast<float>(i - start) / (end - start);
      // The line to `end - 1` passed in the round before, or has nothing between its ends, so that
      // frame is the furthest one that can follow `start`. Pushing it also ends the inner loop.
      if (!isNear(values[i], glm::mix(values[start], values[end], t))) kept.push_back(end - 1);
    }
  }
  // The last frame stays in any case, so that the keys reach the clip's end.
  kept.push_back(values.size() - 1);
  return kept;
}

class GltfWriter {
 public:
  GltfWriter(const Model& model, const std::string& textureFolder) : model_(model), fileIndex_(model.nodes.size(), -1) {
    json_ = {{"asset", {{"version", "2.0"}, {"generator", "Kelvard bake"}}}, {"scene", 0}};
    // Every material is written, used or not, so that its index in the file equals its index in
    // the model; primitives rely on that.
    for (const Material& material : model.materials) addMaterial(material, textureFolder);
    // Nodes come before clips, which look up `fileIndex_`, and the keys' view comes after both,
    // when the block holds everything else.
    for (int node = 0; node < std::ssize(model.nodes); ++node) addNode(node);
    for (const Clip& clip : model.clips) addClip(clip);
    addKeysView();
    if (!binary_.empty()) json_["buffers"][0]["byteLength"] = binary_.size();
    if (quantized_) {
      // Byte normals are what this extension allows.
      json_["extensionsUsed"].push_back("KHR_mesh_quantization");
      json_["extensionsRequired"].push_back("KHR_mesh_quantization");
    }
  }

  std::string bytes() const {
    std::string text = json_.dump();
    // Chunks must be a multiple of four bytes long, and blanks do no harm in JSON. The unsigned
    // negation gives the gap: a length of 10 needs 2 more.
    text.append(-text.size() % 4, ' ');
    const auto word = [](size_t number) {
      const auto value = static_cast<uint32_t>(number);
      return std::string(reinterpret_cast<const char*>(&value), 4);
    };
    std::string chunks = word(text.size()) + "JSON" + text;
    // The binary block needs no padding here, as each append to it was padded already. The
    // explicit length keeps the zero that belongs to the chunk's name.
    if (!binary_.empty()) chunks += word(binary_.size()) + std::string("BIN\0", 4) + binary_;
    // The total counts the 12 bytes of this header too.
    return "glTF" + word(2) + word(12 + chunks.size()) + chunks;
  }

 private:
  // Returns the item's index, which is how glTF's parts refer to each other. A list comes into
  // being with its first item, so the file has no empty ones.
  size_t append(const char* list, Json item) {
    json_[list].push_back(std::move(item));
    return json_[list].size() - 1;
  }

  void addMaterial(const Material& material, const std::string& textureFolder) {
    Json pbr{{"baseColorFactor", toJson(material.color)},
             {"roughnessFactor", material.roughness},
             {"metallicFactor", material.metallic}};
    if (!material.texture.empty()) {
      // The folder is put straight before the name, so it has to bring its own closing slash.
      const size_t image = append("images", {{"uri", textureFolder + material.texture + ".png"}});
      pbr["baseColorTexture"]["index"] = append("textures", {{"source", image}});
    }
    // The alpha names stand in the order of Material::Alpha, whose value picks one; a new mode has
    // to be added in both places.
    append("materials", {{"name", material.name},
                         {"pbrMetallicRoughness", pbr},
                         {"emissiveFactor", toJson(material.emissive)},
                         {"alphaMode", std::array{"OPAQUE", "MASK", "BLEND"}[static_cast<int>(material.alpha)]},
                         {"doubleSided", material.doubleSided}});
  }

  void addNode(int index) {
    const Node& node = model_.nodes[index];
    // Leaving out a node leaves out its whole branch: the parent, with its lower index, was
    // handled before and still has -1 here.
    if (node.guide || (node.parent >= 0 && fileIndex_[node.parent] < 0)) return;
    Json json{{"name", node.name},
              {"translation", toJson(mirrored(node.rest.position))},
              {"rotation", toJson(mirrored(node.rest.rotation))}};
    if (node.rest.scale != glm::vec3(1)) json["scale"] = toJson(node.rest.scale);
    if (!node.meshes.empty()) json["mesh"] = addMesh(node.name, node.meshes, node.visible);
    if (!node.meshes.empty() && !node.far.empty()) {
      // No node shows the stand-in: the game draws it in place of the mesh beyond the distance.
      const size_t far = addMesh(node.name + "_far", node.far, true);
      json_["meshes"][json["mesh"].get<size_t>()]["extras"] = {{"far", far}, {"farFrom", model_.farFrom}};
    }
    if (!node.tag.empty()) json["extras"]["tag"] = node.tag;
    if (!node.layer.empty()) json["extras"]["layer"] = node.layer;
    if (node.collides) json["extras"]["collider"] = "mesh";
    if (!node.visible) json["extras"]["visible"] = false;
    fileIndex_[index] = static_cast<int>(append("nodes", std::move(json)));
    // Looked up only after the node was appended, since growing the list may move its items and
    // would leave an earlier reference dangling.
    Json& siblings =
        node.parent < 0 ? json_["scenes"][0]["nodes"] : json_["nodes"][fileIndex_[node.parent]]["children"];
    siblings.push_back(fileIndex_[index]);
  }

  size_t addMesh(const std::string& name, const std::map<int, Faces>& meshes, bool visible) {
    Json primitives;
    for (const auto& [material, faces] : meshes) {
      const bool textured = !model_.materials[material].texture.empty();
      // Splits the faces over as many primitives as they need. Each starts without vertices, so it
      // takes at least one face and the loop ends.
      for (std::span<const Face> left(faces); !left.empty();) {
        const Primitive primitive(left, visible, textured);
        left = left.subspan(primitive.taken);
        primitives.push_back(primitiveJson(primitive, material, visible, textured));
      }
    }
    return append("meshes", {{"name", name}, {"primitives", primitives}});
  }

  Json primitiveJson(const Primitive& primitive, int material, bool visible, bool textured) {
    Json attributes{{"POSITION", addPositions(primitive.positions)}};
    if (visible) {
      attributes["NORMAL"] = addAccessor(primitive.packedNormals, kByte, "VEC3", kVertexBuffer);
      quantized_ = true;
      // The flag goes to the accessor added last, so it must be set before the next one is added.
      // It makes readers scale the integers back to fractions.
      json_["accessors"].back()["normalized"] = true;
      attributes["COLOR_0"] = addAccessor(primitive.colors, kUnsignedByte, "VEC4", kVertexBuffer);
      json_["accessors"].back()["normalized"] = true;
    }
    if (textured) attributes["TEXCOORD_0"] = addAccessor(primitive.uvs, kFloat, "VEC2", kVertexBuffer);
    return {{"attributes", attributes}, {"indices", addIndices(primitive)}, {"material", material}};
  }

  size_t addPositions(const std::vector<glm::vec3>& positions) {
    // glTF demands the bounds of positions. They are taken after mirroring, in the space of the
    // file.
    Bounds bounds;
    for (const glm::vec3& position : positions) bounds.add(position);
    const size_t accessor = addAccessor(positions, kFloat, "VEC3", kVertexBuffer);
    json_["accessors"].back().update({{"min", toJson(bounds.low)}, {"max", toJson(bounds.high)}});
    return accessor;
  }

  size_t addIndices(const Primitive& primitive) {
    if (primitive.positions.size() >= 0xffff)
      return addAccessor(primitive.indices, kUnsignedInt, "SCALAR", kIndexBuffer);
    return addAccessor(std::vector<uint16_t>(primitive.indices.begin(), primitive.indices.end()), kUnsignedShort,
                       "SCALAR", kIndexBuffer);
  }

  /// Keys of clips go into one view of their own, written at the end: a view for each of a figure's thousand
  /// accessors would take more room in the file than the keys themselves.
  template <class T>
  size_t addKeys(const std::vector<T>& values, int componentType, const char* type) {
    // Notes the index that the accessor gets below. Its view and offset are filled in by
    // addKeysView.
    keyAccessors_.emplace_back(json_["accessors"].size(), keys_.size());
    keys_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    keys_.append(-keys_.size() % 4, '\0');
    return append("accessors", {{"componentType", componentType}, {"count", values.size()}, {"type", type}});
  }

  void addKeysView() {
    if (keys_.empty()) return;
    // The view's offset is the length of the block before the keys are added, so this must come
    // first.
    const size_t view =
        append("bufferViews", {{"buffer", 0}, {"byteOffset", binary_.size()}, {"byteLength", keys_.size()}});
    binary_ += keys_;
    for (const auto& [accessor, offset] : keyAccessors_) {
      json_["accessors"][accessor].update({{"bufferView", view}, {"byteOffset", offset}});
    }
  }

  template <class T>
  size_t addAccessor(const std::vector<T>& values, int componentType, const char* type, int target = 0) {
    // The offset is read before the data goes in. The length leaves out the padding: three
    // two-byte indices are 6 bytes long but take up 8, so that the next view starts on a multiple
    // of four.
    Json view{{"buffer", 0}, {"byteOffset", binary_.size()}, {"byteLength", values.size() * sizeof(T)}};
    if (target) view["target"] = target;
    // Said for every attribute, since a normal is three bytes padded to four.
    if (target == kVertexBuffer) view["byteStride"] = sizeof(T);
    binary_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    binary_.append(-binary_.size() % 4, '\0');
    return append("accessors", {{"bufferView", append("bufferViews", std::move(view))},
                                {"componentType", componentType},
                                {"count", values.size()},
                                {"type", type}});
  }

  /// A clip drives all that any clip of the model moves, so that none leaves a limb where the last one put it.
  void addClip(const Clip& clip) {
    Json animation{{"name", clip.name}};
    for (int node = 0; node < std::ssize(model_.nodes); ++node) {
      // With a root of -1 isWithin holds for every node, so such a clip reaches the whole model.
      if (fileIndex_[node] < 0 || !model_.isWithin(node, clip.root)) continue;
      for (const Property& property : kProperties) {
        if (!everMoves(node, property)) continue;
        // The sampler's index is taken before the sampler is added, so channel and sampler numbers
        // run in step.
        animation["channels"].push_back({{"sampler", animation["samplers"].size()},
                                         {"target", {{"node", fileIndex_[node]}, {"path", property.name}}}});
        animation["samplers"].push_back(addSampler(clip, node, property));
      }
    }
    // glTF allows no animation without channels, so a clip that drives nothing is dropped.
    if (animation.contains("channels")) append("animations", std::move(animation));
  }

  bool everMoves(int node, const Property& property) const {
    const glm::vec4 rest = property.of(model_.nodes[node].rest);
    return std::ranges::any_of(model_.clips, [&](const Clip& clip) {
      return std::ranges::any_of(clip.frames, [&](const Pose& pose) { return !isNear(property.of(pose[node]), rest); });
    });
  }

  Json addSampler(const Clip& clip, int node, const Property& property) {
    std::vector<glm::vec4> values, keys;
    for (const Pose& pose : clip.frames) {
      const glm::vec4 value = property.of(pose[node]);
      // A quaternion and its negative are the same turn, but a blend between them passes through
      // zero. Each value takes the sign nearer to the one before, which may have been switched
      // itself.
      const bool longWayRound = property.width == 4 && !values.empty() && glm::dot(value, values.back()) < 0;
      values.push_back(longWayRound ? -value : value);
    }
    std::vector<float> times;
    for (const size_t frame : framesToKeep(values)) {
      // Frames are evenly spaced: in a clip of 2 seconds with 5 frames, frame 3 falls at 2 * 3 / 4
      // = 1.5 seconds.
      times.push_back(clip.length * frame / (values.size() - 1));
      keys.push_back(values[frame]);
    }
    return {
        {"input", addTimes(times)},
        {"output", property.width == 4 ? addRotations(keys)
                                       : addKeys(std::vector<glm::vec3>(keys.begin(), keys.end()), kFloat, "VEC3")}};
  }

  /// Turns take two bytes a component, half the size of floats and finer than a thousandth of a degree.
  size_t addRotations(const std::vector<glm::vec4>& keys) {
    std::vector<glm::i16vec4> packed;
    for (const glm::vec4& key : keys) packed.emplace_back(glm::round(glm::clamp(key, -1.0f, 1.0f) * 32767.0f));
    const size_t accessor = addKeys(packed, kShort, "VEC4");
    json_["accessors"].back()["normalized"] = true;
    return accessor;
  }

  size_t addTimes(const std::vector<float>& times) {
    // Samplers whose kept frames fall at exactly the same times share one accessor, across nodes
    // and clips.
    if (!timeAccessors_.contains(times)) {
      timeAccessors_[times] = addKeys(times, kFloat, "SCALAR");
      // glTF demands the range of the times; as they ascend, the ends are the extremes.
      json_["accessors"].back().update({{"min", {times.front()}}, {"max", {times.back()}}});
    }
    return timeAccessors_[times];
  }

  // Held by reference, so the model has to outlive the writer.
  const Model& model_;
  std::vector<int> fileIndex_;  ///< -1 for the nodes that are left out.
  std::map<std::vector<float>, size_t> timeAccessors_;
  Json json_;
  std::string binary_;
  std::string keys_;                                     ///< Of the clips, to be added after all the rest.
  std::vector<std::pair<size_t, size_t>> keyAccessors_;  ///< Accessor and its offset into `keys_`.
  bool quantized_ = false;
};

}  // namespace

std::string encodeGlb(const Model& model, const std::string& textureFolder) {
  return GltfWriter(model, textureFolder).bytes();
}

}  // namespace kelvard::baking
