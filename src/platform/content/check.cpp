/*
 * Tries out the settings, the list of scenes, the templates and the scenes, and gathers the
 * message of each `ContentError`. Every attempt runs by itself, so one fault does not hide those
 * of the next, though an attempt ends at its first. The set returns each message once, in sorted
 * order.
 */
#include "platform/content/builder.h"
#include "platform/content/content.h"
#include "platform/scene/application.h"

namespace kelvard {

std::vector<std::string> checkContent(const std::shared_ptr<Content>& content) {
  Application application(content, {});
  // Building asks `content()` for component types, which goes through the current application.
  const Application::Scope scope(application);
  std::set<std::string> faults;  // A fault in a template shows in everything that uses it.
  const auto check = [&faults](auto&& attempt) {
    try {
      attempt();
    } catch (const ContentError& fault) {
      faults.insert(fault.what());
    }
  };

  for (const Node& section : content->settings().entries()) check([&] { content->registry().checkSettings(section); });
  const std::vector<std::string> sceneNames = namesOf(content->sceneFiles());
  for (const Node& listed : content->settings().at("scenes").list()) {
    check([&] {
      if (!content->sceneFiles().contains(listed.text())) listed.failUnknown("scene", listed.text(), sceneNames);
    });
  }
  for (const std::string& path : namesOf(content->templateFiles())) {
    check([&] {
      const Node* partial = content->templateSource(path).find("partial");
      // A partial template is not built alone, only as part of what uses it.
      if (!partial || !partial->boolean()) buildObject(content->templateTree(path), path);
    });
  }
  for (const std::string& name : sceneNames) check([&] { buildObject(content->scene(name), name); });
  return {faults.begin(), faults.end()};
}

}  // namespace kelvard
