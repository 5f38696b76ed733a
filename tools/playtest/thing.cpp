/*
 * Finds what a script word points at, afresh on every call, so the answers follow the current
 * state of the scene. A quoted word is looked up among the visible texts, any other among the
 * scene objects; both end as matches that touchPoint and bringIntoView walk in order.
 */
#include "playtest/thing.h"

#include "platform/scene/objects.h"
#include "platform/ui/inspection.h"
#include "playtest/fields.h"

namespace kelvard {
namespace {

void collectActive(SceneObject& object, std::vector<Ref<SceneObject>>& found) {
  // An inactive object hides its whole subtree, as its children are not visited.
  if (!object.isActive()) return;
  found.emplace_back(object);
  for (int i = 0; i < object.childCount(); ++i) collectActive(object.child(i), found);
}

}  // namespace

std::vector<Ref<SceneObject>> activeObjects() {
  std::vector<Ref<SceneObject>> found;
  for (const auto& root : rootObjects()) collectActive(*root, found);
  return found;
}

int Thing::count() const { return static_cast<int>(matches().size()); }

std::optional<Vec2> Thing::touchPoint() const {
  for (const Match& match : matches()) {
    if (!match.screenRect) continue;
    const Vec2 middle = match.screenRect->center();
    // A match without an object can only be checked as a GUI button.
    if (match.object ? touchReaches(middle, *match.object) : touchReachesGuiButton(middle)) return middle;
  }
  return {};
}

void Thing::bringIntoView() const {
  for (const Match& match : matches()) {
    if (match.object && match.screenRect) scrollIntoView(*match.object);
    // touchPoint() searches again, so it sees the effect of the scrolling, and any reachable match
    // ends the loop.
    if (touchPoint()) return;
  }
}

std::vector<Thing::Match> Thing::matches() const {
  if (word_.quoted) return matchingTexts();
  std::vector<Match> found;
  for (const auto& object : matchingObjects()) found.push_back({object, screenRectOf(*object)});
  return found;
}

std::vector<Thing::Match> Thing::matchingTexts() const {
  std::vector<VisibleText> texts = visibleTexts();
  // "Play" means the button that says just that, before one that says "Play again".
  std::ranges::stable_partition(texts, [this](const VisibleText& text) { return text.text == word_.text; });
  std::vector<Match> found;
  for (const VisibleText& text : texts) {
    if (text.text.find(word_.text) != std::string::npos) found.push_back({text.object, text.screenRect});
  }
  return found;
}

std::vector<Ref<SceneObject>> Thing::matchingObjects() const {
  // Splitting at = comes first: Lamp.level=0.5 gives Lamp.level and 0.5, so the dot in the value
  // cannot be taken for the one after the type.
  const auto [subject, wanted] = splitAt(word_.text, '=');
  if (subject == "tag") return findAllWithTag(wanted);

  std::vector<Ref<SceneObject>> found;
  if (subject == "name") {
    found = activeObjects();
    std::erase_if(found, [name = wanted](const Ref<SceneObject>& object) { return object->name() != name; });
    return found;
  }
  const auto [type, path] = splitAt(subject, '.');
  for (const auto& component : liveComponents(typeNamed(type))) {
    if (path.empty() || compare(readPath(*component, path), "==", std::string(wanted))) {
      // An object with two fitting components is listed twice and counts as two.
      found.emplace_back(component->object());
    }
  }
  return found;
}

}  // namespace kelvard
