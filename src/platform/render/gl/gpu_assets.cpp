/*
 * Uploads meshes and textures when they are first asked for and keeps them for later calls.
 * Entries are keyed by the asset's address and hold a weak reference to it, which tells a living
 * asset from a new one at a reused address. mesh and fill leave the vertex array bound, and
 * pointInstances relies on that to aim the per-instance attributes. sweep drops entries whose
 * asset is gone.
 */
#include "platform/render/gl/gpu_assets.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/log.h"

#include "platform/render/gl/shaders.h"

namespace kelvard::gl {
namespace {

TextureName makeTexture(int width, int height, const uint8_t* pixels, GpuAssets::Filter filter) {
  TextureName name = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, name.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  const bool mipmapped = filter == GpuAssets::Filter::Mipmapped;
  if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The filter decides the wrapping too: mipmapped textures tile, plain ones stop at their edge.
  const GLint wrap = mipmapped ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return name;
}

/// White, fading from the middle to clear at the edge.
std::vector<uint8_t> softDotPixels(int side) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, 255);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Pixel centres, scaled to -1..1: of 64 pixels the first lies at -0.984 and the last at
      // 0.984.
      const float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
      const float fade = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
      // Only alpha is written; the colour stays white. Halfway to the edge the fade is 0.5 and
      // alpha about a quarter of full.
      pixels[(static_cast<size_t>(y) * side + x) * 4 + 3] = static_cast<uint8_t>(fade * fade * 255);
    }
  }
  return pixels;
}

}  // namespace

// Reads from the buffer bound to GL_ARRAY_BUFFER and records into the bound vertex array, so both
// must be bound first.
void pointVertices() {
  using shaders::kColor, shaders::kNormal, shaders::kPosition, shaders::kUv;
  constexpr GLsizei stride = sizeof(Vertex);
  for (const int place : {kPosition, kNormal, kUv, kColor}) glEnableVertexAttribArray(place);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

GpuAssets::GpuAssets() : instances_(makeBuffer()) {
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_ = makeTexture(1, 1, whitePixel, Filter::Plain);
  constexpr int kDotSide = 64;
  softDot_ = makeTexture(kDotSide, kDotSide, softDotPixels(kDotSide).data(), Filter::Mipmapped);
}

GpuMesh& GpuAssets::mesh(const Asset<Mesh>& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  // Only identity is compared: changes made to a mesh after its upload do not reach the GPU
  // through here.
  if (gpu.array && gpu.source.lock() == mesh) {
    glBindVertexArray(gpu.array.get());
    return gpu;
  }
  gpu.source = mesh;
  // An index past the end would make the GPU read outside the vertex buffer. Such a mesh is
  // uploaded empty and kept, so the warning is not repeated on each call.
  gpu.sound = std::ranges::all_of(mesh->indices, [&](uint32_t index) { return index < mesh->vertices.size(); });
  if (!gpu.sound)
    logWarning("A mesh of {} vertices names a vertex that it lacks, and is not drawn", mesh->vertices.size());
  fill(gpu, gpu.sound ? mesh->vertices : std::vector<Vertex>(), gpu.sound ? mesh->indices : std::vector<uint32_t>(),
       GL_STATIC_DRAW);
  return gpu;
}

void GpuAssets::fill(GpuMesh& gpu, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                     GLenum usage) {
  if (!gpu.array) {
    gpu.array = makeVertexArray();
    gpu.vertices = makeBuffer();
    gpu.indices = makeBuffer();
  }
  // Comes before the index buffer is bound, because a vertex array remembers that binding.
  glBindVertexArray(gpu.array.get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
  pointVertices();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               usage);
  // A matrix attribute takes four places, one for each column. The divisor of 1 moves it on once
  // per instance; its pointers wait for pointInstances.
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(shaders::kModel + column);
    glVertexAttribDivisor(shaders::kModel + column, 1);
  }
  glEnableVertexAttribArray(shaders::kTint);
  glVertexAttribDivisor(shaders::kTint, 1);
}

// `offset` is in bytes. ES 3.0 cannot start a draw at a later instance, so the pointers are moved
// instead: column 2 of the model lies at offset + 32.
void GpuAssets::pointInstances(size_t offset) const {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  constexpr GLsizei stride = sizeof(Instance);
  for (int column = 0; column < 4; ++column) {
    glVertexAttribPointer(shaders::kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(shaders::kTint, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offset + offsetof(Instance, tint)));
}

GLuint GpuAssets::texture(const Asset<Texture>& texture, Filter filter) {
  // Missing, empty or short pictures become the white pixel, so GL never reads past the pixels. A
  // 64 by 64 texture needs 16384 bytes.
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4) {
    return white_.get();
  }
  // Filtering and wrapping belong to the GL texture, so an asset used with two filters is uploaded
  // twice.
  GpuTexture& gpu = textures_[static_cast<int>(filter)][texture.get()];
  const bool sameSize = gpu.width == texture->width && gpu.height == texture->height;
  if (gpu.name && gpu.source.lock() == texture && sameSize) {
    if (gpu.revision == texture->revision) return gpu.name.get();
    // A new revision of the same size is written into the existing storage and keeps its GL name;
    // a new size gets a new texture.
    glBindTexture(GL_TEXTURE_2D, gpu.name.get());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture->pixels.data());
    if (filter == Filter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    gpu.source = texture;
    gpu.width = texture->width;
    gpu.height = texture->height;
    gpu.name = makeTexture(texture->width, texture->height, texture->pixels.data(), filter);
  }
  gpu.revision = texture->revision;
  return gpu.name.get();
}

// Erasing an entry deletes its GL objects, so the context has to be current.
void GpuAssets::sweep() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.source.expired(); });
  for (auto& textures : textures_) {
    std::erase_if(textures, [](const auto& entry) { return entry.second.source.expired(); });
  }
}

}  // namespace kelvard::gl
