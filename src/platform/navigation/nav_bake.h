#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kelvard {

class Content;

/// Brings a scene's navigation mesh in an asset folder up to date, if the scene has a `NavSurface`. Says whether it had
/// to be built.
bool bakeNavigation(const std::shared_ptr<Content>& content, const std::string& sceneName,
                    const std::filesystem::path& assetFolder);

}  // namespace kelvard
