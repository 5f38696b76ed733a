#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelvard {

class Content;

/// Brings the navigation meshes in an asset folder up to date with the scenes that have a `NavSurface`, and names
/// those that it had to build. The content must have passed its check.
std::vector<std::string> bakeNavigation(const std::shared_ptr<Content>& content,
                                        const std::filesystem::path& assetFolder);

}  // namespace kelvard
