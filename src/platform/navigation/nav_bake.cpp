/*
 * Builds the scene in a temporary application, gathers the geometry around its surface and writes
 * a new mesh unless the file there already carries the same fingerprint.
 */
#include "platform/navigation/nav_bake.h"

#include "platform/content/builder.h"
#include "platform/content/content.h"
#include "platform/navigation/mesh/nav_geometry.h"
#include "platform/scene/application.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

// A file that `decode` turns down counts as out of date, so a damaged mesh is baked again.
bool isUpToDate(const std::filesystem::path& file, const NavGeometry& geometry) {
  const std::optional<NavMeshData> baked = NavMeshData::decode(readFile(file).value_or(""));
  return baked && baked->layout.fingerprint == geometry.fingerprint();
}

}  // namespace

bool bakeNavigation(const std::shared_ptr<Content>& content, const std::string& sceneName,
                    const std::filesystem::path& assetFolder) {
  // Declared before the scene, the application and its scope also outlive it, so components are
  // both built and destroyed inside them.
  Application application(content, {});
  const Application::Scope scope(application);
  const std::unique_ptr<SceneObject> scene = buildObject(content->scene(sceneName), sceneName);
  const Ref<NavSurface> surface = scene->inChildren<NavSurface>(Inactive::Include);
  if (!surface) return false;
  const NavGeometry geometry = NavGeometry::around(*surface);
  const auto file = assetFolder / NavMeshData::kFolder / (sceneName + std::string(NavMeshData::kExtension));
  if (isUpToDate(file, geometry)) return false;
  std::filesystem::create_directories(file.parent_path());
  if (!replaceFile(file, geometry.buildMesh().encode())) throw ContentError(file.string() + ": cannot be written");
  return true;
}

}  // namespace kelvard
