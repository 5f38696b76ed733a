/*
 * Finds templates in the content by name or folder, and builds a template's prototype tree when it
 * is first asked for.
 */
#include "platform/content/builder.h"
#include "platform/content/content.h"

namespace kelvard {

Template Template::find(std::string_view name) { return Template(content().findTemplate(name)); }

std::vector<Template> Template::inFolder(std::string_view folder) {
  std::vector<Template> found;
  for (const auto& [path, file] : content().templateFiles()) {
    // Only direct members match: "A/B/C" is in "A/B" but not in "A".
    const size_t slash = path.rfind('/');
    if (slash != path.npos && std::string_view(path).substr(0, slash) == folder) found.push_back(Template(&path));
  }
  return found;
}

const std::string& Template::path() const {
  static const std::string kNone;
  return path_ ? *path_ : kNone;
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string Template::name() const { return path().substr(path().rfind('/') + 1); }

SceneObject& Template::prototype() const {
  if (!path_) throw std::logic_error("used a template that is not set");
  static Static<std::unordered_map<const std::string*, std::unique_ptr<SceneObject>>> prototypes;
  std::unique_ptr<SceneObject>& built = (*prototypes)[path_];
  // If building throws, the entry stays null and the next call tries again.
  if (!built) built = buildObject(content().templateTree(*path_), name());
  return *built;
}

}  // namespace kelvard
