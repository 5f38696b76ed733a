/*
 * Gives the baking tests a throwaway art folder to fill with recipes. bake() runs the whole bakery
 * from art/ to assets/, both inside one temporary folder, while model() and texture() cook a
 * single recipe straight into memory.
 */
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bake/bakery.h"
#include "bake/studio.h"
#include "platform/storage/temporary_folder.h"

namespace kelvard::baking {

/// An art folder of the test's own, with a palette of three colours.
class ArtFolder : public testing::Test {
 protected:
  ArtFolder() { write("palette.yaml", R"({white: "#ffffff", red: "#ff0000", blue: "#0000ff"})"); }

  void write(const std::string& path, std::string_view text) { folder_.write("art/" + path, text); }
  std::filesystem::path art() const { return folder_.path() / "art"; }
  std::filesystem::path output() const { return folder_.path() / "assets"; }
  BakeReport bake(uint64_t bakerHash = 0) { return bakeAll({art(), output(), bakerHash}); }

  // Each call writes the same file, so a later recipe replaces the earlier one. The result is
  // returned by value because the Studio it came from ends with the call.
  Model model(std::string_view recipe) {
    write("models/subject.yaml", recipe);
    Studio studio(art());
    return *Commission(studio).model("subject");
  }

  Image texture(std::string_view recipe) {
    write("textures/subject.yaml", recipe);
    Studio studio(art());
    return *Commission(studio).texture("subject");
  }

 private:
  TemporaryFolder folder_;
};

MATCHER_P(IsAt, expected, fmt::format("is at {}, {}, {}", expected.x, expected.y, expected.z)) {
  *result_listener << "found " << arg.x << ", " << arg.y << ", " << arg.z;
  return glm::distance(glm::vec3(arg), expected) < 0.002f;
}

}  // namespace kelvard::baking
