/*
 * Feeds damaged, mislabelled and hand-made asset files to the content loader through the test
 * world's file table. Small valid PNG, WAV and GLB files are made in memory, then cut short or
 * stored under another type's extension, and loading them must throw a ContentError that names the
 * file. The last test checks the opposite case, a sound GLB whose geometry has to come through
 * with the right size, order and facing.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "fixtures/test_world.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/model.h"
#include "platform/content/node.h"
#include "platform/render/hand_made_gltf.h"
#include "platform/storage/temporary_folder.h"

namespace kelvard {
namespace {

using testing::HasSubstr;

std::string pngBytes() {
  Texture texture{"", 4, 4, std::vector<uint8_t>(64, 200)};
  const TemporaryFolder folder;
  texture.savePng(folder.path() / "square.png");
  // The picture is saved to disk only to get its encoded bytes back. They are read before the
  // temporary folder goes out of scope.
  std::ifstream file(folder.path() / "square.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string wavBytes() {
  std::string file;
  // This appends the first bytes of the value as they lie in memory, which are the low ones on a
  // little-endian machine, as WAV wants them.
  const auto word = [&](uint32_t value, int bytes) { file.append(reinterpret_cast<const char*>(&value), bytes); };
  const std::vector<int16_t> samples(800, 1000);
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  file += "RIFF";
  // The size field counts all that follows its own end: 36 bytes of headers and 1600 of samples
  // make 1636.
  word(36 + dataBytes, 4);
  file += "WAVEfmt ";
  word(16, 4);
  word(1, 2);  // whole numbers
  word(1, 2);  // one channel
  word(8000, 4);
  // Bytes per second: 8000 samples of 2 bytes on one channel.
  word(16000, 4);
  word(2, 2);
  word(16, 2);
  file += "data";
  word(dataBytes, 4);
  file.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
  return file;
}

std::string firstHalf(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

struct BadFile {
  std::string path;  // in the asset folder
  std::string bytes;
  std::function<void(Content&, std::string_view)> load;
};

template <class T>
void loadAs(Content& content, std::string_view name) {
  content.asset<T>(name);
}

TEST(BadFiles, ACutOrForeignFileGivesAnErrorThatNamesIt) {
  const std::string ground = handMadeGround(2), png = pngBytes(), wav = wavBytes();
  // The cut WAV keeps 30 bytes, so it ends inside the format chunk, before any samples. The
  // foreign files are whole and valid, just of another kind than their extension says.
  const std::vector<BadFile> files{
      {"models/test/cut.glb", firstHalf(ground), loadAs<Mesh>},
      {"models/test/foreign.glb", png, loadAs<Mesh>},
      {"models/test/empty.glb", "", loadAs<Model>},
      {"textures/test/cut.png", firstHalf(png), loadAs<Texture>},
      {"textures/test/foreign.png", wav, loadAs<Texture>},
      {"sounds/test/cut.wav", firstHalf(wav).substr(0, 30), loadAs<AudioClip>},
      {"sounds/test/foreign.wav", ground, loadAs<AudioClip>},
  };
  TestWorldOptions options;
  for (const BadFile& file : files) options.files[file.path] = file.bytes;
  TestWorld world(std::move(options));
  for (const BadFile& file : files) {
    const std::filesystem::path path(file.path);
    // Assets are asked for without their kind's folder and extension: models/test/cut.glb becomes
    // test/cut.
    const std::string name = (path.parent_path().filename() / path.stem()).string();
    try {
      file.load(*world.content(), name);
      // This records a failure without leaving the test, so the remaining files are still tried.
      ADD_FAILURE() << file.path << " loaded";
    } catch (const ContentError& error) {
      EXPECT_THAT(error.what(), HasSubstr(path.filename().string())) << "for " << file.path;
    }
  }
  world.takeErrors();
}

TEST(BadFiles, AStaticModelFromAnotherToolLoads) {
  TestWorld world({{}, {{"models/test/ground.glb", handMadeGround(6, "meadow")}}});
  const Asset<Mesh> mesh = world.content()->asset<Mesh>("test/ground");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertices.size(), 4u);
  ASSERT_EQ(mesh->indices.size(), 6u);
  ASSERT_EQ(mesh->sections.size(), 1u);
  EXPECT_EQ(mesh->sections[0].material.name, "meadow");
  EXPECT_NEAR(mesh->bounds.size().x, 6, 1e-4);
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const Vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
               c = mesh->vertices[mesh->indices[i + 2]].position;
    // glTF is right-handed, so a loader that mirrors an axis must also reverse the order of the
    // corners, or the square would face down.
    EXPECT_GT(cross(b - a, c - a).y, 0) << "the square's front should face up after the change of hand";
  }
  EXPECT_GT(mesh->vertices[0].normal.y, 0.99f);
}

}  // namespace
}  // namespace kelvard
