#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvard::baking {

struct BakeOrder {
  std::filesystem::path artFolder;
  std::filesystem::path outputFolder;
  uint64_t bakerHash = 0;  ///< Stands for the baker's own code: when it changes, everything is baked again.
};

struct BakeReport {
  std::vector<std::string> baked;  ///< Paths below the output folder.
  std::vector<std::string> removed;
  std::vector<std::string> errors;  ///< Each begins "file:line:".
};

/// Brings the output folder up to date with the art folder, on all cores. A faulty recipe stops no other.
BakeReport bakeAll(const BakeOrder& order);

/// Of the names and contents of all files below the folder.
uint64_t hashFolder(const std::filesystem::path& folder);

}  // namespace kelvard::baking
