#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace kelvard::baking {
namespace {

namespace fs = std::filesystem;

/// A phone downloads and stores everything that is baked: the models, textures, sounds and navigation meshes
/// together stay within forty megabytes.
TEST(ShippedContent, AllThatIsBakedFitsInFortyMegabytes) {
  constexpr std::uintmax_t kBudget = 40'000'000;
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(KELVARD_BAKED_FOLDER)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  EXPECT_LE(bytes, kBudget) << "the baked content has grown to " << bytes / 1e6 << " MB";
}

}  // namespace
}  // namespace kelvard::baking
