#include <numeric>

#include "platform/content/content.h"
#include "platform/content/gltf/gltf_file.h"

namespace kelvard {
namespace {

Color colorOf(const std::vector<double>& linear, Color fallback) {
  // A list of fewer than three numbers counts as no colour. Alpha is 1 if the list has no fourth.
  if (linear.size() < 3) return fallback;
  return fromLinear({linear[0], linear[1], linear[2], linear.size() > 3 ? linear[3] : 1});
}

Material::Shading shadingOf(const tinygltf::Material& source) {
  // The extension takes precedence over the name. The search for `water` minds case, so a material
  // called `Water` is lit.
  if (source.extensions.contains("KHR_materials_unlit")) return Material::Shading::Unlit;
  return source.name.find("water") == std::string::npos ? Material::Shading::Lit : Material::Shading::Water;
}

Material::Blend blendOf(const std::string& alphaMode) {
  if (alphaMode == "BLEND") return Material::Blend::Alpha;
  // Any other mode, an empty one included, is opaque.
  return alphaMode == "MASK" ? Material::Blend::Cutout : Material::Blend::Opaque;
}

/// Gives each triangle corners of its own, as a primitive without normals asks for.
void shadeFlat(Mesh& mesh) {
  std::vector<Vertex> corners;
  // A vertex can hold only one normal, so faces that share it could not each be flat. A quad of 4
  // vertices and 6 indices becomes 6 vertices, numbered 0 to 5.
  for (const uint32_t index : mesh.indices) corners.push_back(mesh.vertices[index]);
  mesh.vertices = std::move(corners);
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0);
  mesh.recalculateNormals();
}

// Serves all meshes of one file, so that a picture used by several of them is decoded once. Keeps
// references to the file and the catalogue, which must outlive it.
class MeshReader {
 public:
  MeshReader(const GltfFile& file, Content& content) : file_(file), content_(content) {}

  Mesh read(const tinygltf::Mesh& source) {
    Mesh mesh;
    for (const tinygltf::Primitive& primitive : source.primitives) {
      // Points and lines have lower mode numbers than triangles, strips and fans. A mesh with
      // nothing else comes out empty but is still returned, which keeps the indices of the file
      // valid.
      const bool hasFaces = primitive.mode >= TINYGLTF_MODE_TRIANGLES;
      if (hasFaces && primitive.attributes.contains("POSITION")) append(mesh, primitive);
    }
    mesh.recalculateBounds();
    return mesh;
  }

 private:
  void append(Mesh& mesh, const tinygltf::Primitive& primitive) {
    Mesh part{vertices(primitive)};
    part.indices = triangles(primitive, part.vertices.size());
    // Comes after `triangles`, so the normals are worked out from mirrored positions and the final
    // order of corners.
    if (!primitive.attributes.contains("NORMAL")) shadeFlat(part);

    mesh.sections.push_back({static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(part.indices.size()),
                             primitive.material < 0 ? Material() : material(primitive.material)});
    // The part's indices count from its own first vertex, so they are shifted by the vertices
    // already in the mesh: after a part of 4 vertices, index 0 becomes 4. This must happen before
    // the new vertices are inserted.
    for (const uint32_t index : part.indices) mesh.indices.push_back(index + mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
  }

  std::vector<Vertex> vertices(const tinygltf::Primitive& primitive) const {
    std::vector<Vertex> all;
    // The positions decide how many vertices there are, and each further attribute has to match
    // that number.
    for (const Vec4 position : file_.read(primitive.attributes.at("POSITION"))) all.push_back({mirrored(position)});
    const auto fill = [&](const char* attribute, auto set) {
      if (!primitive.attributes.contains(attribute)) return;
      const auto values = file_.read(primitive.attributes.at(attribute));
      if (values.size() != all.size()) file_.fail(fmt::format("{} has not one value for each vertex", attribute));
      for (size_t i = 0; i < all.size(); ++i) set(all[i], Vec4(values[i]));
    };
    fill("NORMAL", [](Vertex& vertex, Vec4 value) { vertex.normal = mirrored(value); });
    fill("TEXCOORD_0", [](Vertex& vertex, Vec4 value) { vertex.uv = value; });
    // A colour without alpha is opaque, because `read` fills a missing fourth component with 1.
    fill("COLOR_0", [](Vertex& vertex, Vec4 value) { vertex.color = value; });
    return all;
  }

  std::vector<uint32_t> corners(const tinygltf::Primitive& primitive, size_t vertexCount) const {
    // Without an index list the vertices are taken in their stored order, 0, 1, 2 and so on.
    std::vector<uint32_t> all(primitive.indices < 0 ? vertexCount : 0);
    std::iota(all.begin(), all.end(), 0);
    if (primitive.indices < 0) return all;
    for (const glm::dvec4& index : file_.read(primitive.indices)) {
      // Checked while still a double, before the cast. A double holds every 32-bit index exactly.
      if (index.x < 0 || index.x >= static_cast<double>(vertexCount)) file_.fail("refers to a missing vertex");
      all.push_back(static_cast<uint32_t>(index.x));
    }
    return all;
  }

  /// Mirroring turns a face inside out, so two of its corners change places.
  std::vector<uint32_t> triangles(const tinygltf::Primitive& primitive, size_t vertexCount) const {
    const std::vector<uint32_t> run = corners(primitive, vertexCount);
    std::vector<uint32_t> all;
    // Separate triangles advance by three corners; strips and fans form a new triangle with each
    // further corner. Corners left over at the end are dropped, and the sum `i + 2` avoids the
    // wrap that `size() - 2` would have on a short run.
    for (size_t i = 0; i + 2 < run.size(); i += primitive.mode == TINYGLTF_MODE_TRIANGLES ? 3 : 1) {
      const uint32_t first = run[primitive.mode == TINYGLTF_MODE_TRIANGLE_FAN ? 0 : i];
      // In a strip every second triangle already runs the other way round, so it is not swapped.
      // The corners 0, 1, 2, 3 give (0, 2, 1) and (1, 2, 3) as a strip, but (0, 2, 1) and (0, 3,
      // 2) as a fan.
      const size_t reversed = primitive.mode == TINYGLTF_MODE_TRIANGLE_STRIP ? i % 2 : 0;
      all.insert(all.end(), {first, run[i + 2 - reversed], run[i + 1 + reversed]});
    }
    return all;
  }

  Material material(int index) {
    const tinygltf::Material& source = file_.item(file_->materials, index, "material");
    const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
    return {.name = source.name,
            .color = colorOf(surface.baseColorFactor, kWhite),
            .texture = surface.baseColorTexture.index < 0 ? nullptr : texture(surface.baseColorTexture.index),
            .emission = colorOf(source.emissiveFactor, kBlack),
            .roughness = static_cast<float>(surface.roughnessFactor),
            .metallic = static_cast<float>(surface.metallicFactor),
            .blend = blendOf(source.alphaMode),
            .shading = shadingOf(source),
            .doubleSided = source.doubleSided};
  }

  Asset<Texture> texture(int index) {
    const int imageIndex = file_.item(file_->textures, index, "texture").source;
    const tinygltf::Image& image = file_.item(file_->images, imageIndex, "image");
    // Kept by image and not by texture index, so two textures with the same image share one
    // result. A new entry is null, which means not yet decoded.
    Asset<Texture>& decoded = images_[imageIndex];
    // The shared texture is tried first; the file's own bytes serve only if the catalogue has
    // none.
    if (!decoded) decoded = catalogued(image.uri);
    if (decoded) return decoded;
    if (image.bufferView < 0 && image.image.empty()) file_.fail(fmt::format("its picture '{}' is missing", image.uri));
    Texture picture =
        Texture::decode(image.bufferView < 0 ? image.image : file_.bytesOf(image.bufferView), file_.path());
    picture.name = image.name;
    return decoded = std::make_shared<Texture>(std::move(picture));
  }

  /// A picture of the textures folder is one texture for all models, which lets them share a draw call.
  Asset<Texture> catalogued(const std::string& uri) const {
    const std::string folder = fmt::format("../{}/", Texture::kFolder);
    // Found anywhere in the address, so further `../` in front do no harm. With a folder called
    // `textures`, `../textures/props/rust.png` asks for `props/rust`.
    const size_t start = uri.find(folder);
    if (start == std::string::npos) return nullptr;
    return content_.asset<Texture>(
        std::filesystem::path(uri.substr(start + folder.size())).replace_extension().string());
  }

  const GltfFile& file_;
  Content& content_;
  std::map<int, Asset<Texture>> images_;
};

/// The far mesh with its sections in the order of the near one's materials; a material that it lacks gets an empty
/// section, so that a renderer's material slots fit both.
Mesh alignedTo(const Mesh& near, const Mesh& far) {
  Mesh aligned{far.vertices};
  aligned.bounds = far.bounds;
  for (const Mesh::Section& slot : near.sections) {
    Mesh::Section& section =
        aligned.sections.emplace_back(Mesh::Section{static_cast<uint32_t>(aligned.indices.size()), 0, slot.material});
    for (const Mesh::Section& own : far.sections) {
      // Materials are matched by name, and the near one's is kept. If near has `hull` and `glass`
      // and far only `hull`, `glass` gets a section with 0 indices. Faces of a far material that
      // near lacks are left out. Several far sections of one name become a single run.
      if (own.material.name != slot.material.name) continue;
      const auto from = far.indices.begin() + own.firstIndex;
      aligned.indices.insert(aligned.indices.end(), from, from + own.indexCount);
      section.indexCount += own.indexCount;
    }
  }
  return aligned;
}

}  // namespace

/// A mesh's extras may name another mesh of the file as its stand-in from afar: `{far: 3, farFrom: 30}`.
std::vector<Asset<Mesh>> readMeshes(const GltfFile& file, Content& content) {
  MeshReader reader(file, content);
  std::vector<Mesh> read;
  // All meshes are read before any is linked, since `far` may name one that comes later in the
  // file.
  for (const tinygltf::Mesh& mesh : file->meshes) read.push_back(reader.read(mesh));
  std::vector<Asset<Mesh>> meshes;
  for (size_t i = 0; i < read.size(); ++i) {
    const tinygltf::Value& extras = file->meshes[i].extras;
    if (extras.IsObject() && extras.Get("far").IsInt() && extras.Get("farFrom").IsNumber()) {
      const Mesh& far = file.item(read, extras.Get("far").GetNumberAsInt(), "mesh");
      if (&far == &read[i]) file.fail("a mesh cannot stand in for itself");
      read[i].far = std::make_shared<Mesh>(alignedTo(read[i], far));
      read[i].farFrom = static_cast<float>(extras.Get("farFrom").GetNumberAsDouble());
    }
    meshes.push_back(std::make_shared<Mesh>(read[i]));
  }
  return meshes;
}

}  // namespace kelvard
