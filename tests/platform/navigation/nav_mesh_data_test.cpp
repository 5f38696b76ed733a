/*
 * Encodes a navigation mesh, decodes it again and expects the same layout and tiles, while damaged
 * input must give an empty result.
 */
#include <gtest/gtest.h>

#include "platform/navigation/mesh/nav_mesh_data.h"

namespace kelvard {
namespace {

TEST(NavMeshFiles, ReadBackAsWrittenAndADamagedOneReadsAsNothing) {
  NavMeshData mesh{{.fingerprint = 42, .origin = {-60, -2, -60}, .tileSize = 24},
                   {"first tile", std::string(5000, 'x')}};
  const std::string file = mesh.encode();
  EXPECT_LT(file.size(), 1000u) << "the file is not packed";

  const std::optional<NavMeshData> read = NavMeshData::decode(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->layout.fingerprint, 42u);
  EXPECT_EQ(read->layout.origin, Vec3(-60, -2, -60));
  EXPECT_EQ(read->tiles, mesh.tiles);

  std::string flipped = file;
  // XOR with a non-zero value is sure to change the byte, so this copy differs from the file in
  // content but not in length.
  flipped[flipped.size() / 2] ^= 0x5a;
  for (const std::string& damaged : {file.substr(0, file.size() - 3), flipped, std::string("KELVNAV2"), std::string()})
    EXPECT_FALSE(NavMeshData::decode(damaged)) << damaged.size() << " bytes";
}

}  // namespace
}  // namespace kelvard
