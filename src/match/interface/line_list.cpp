/*
 * Keeps a scrolling list of text lines at a bounded length by dropping its oldest line.
 */
#include "match/interface/line_list.h"

#include "platform/scene/objects.h"
#include "platform/ui/rectangle.h"
#include "platform/ui/text.h"

namespace kelvard {

void appendLine(ScrollView& list, const SceneObject& lineTemplate, std::string text) {
  Ref<SceneObject> content = list.content;
  Ref<SceneObject> line = instantiate(lineTemplate, {.parent = content});
  line->setActive(true);
  line->inChildren<Text>()->setText(std::move(text));
  const float lineHeight = lineTemplate.get<Rectangle>()->height.amount;
  const float height = list.object().get<Rectangle>()->size().y;
  // With a height of 100 and lines of 30, the limit is 3 + 1, so the fourth line removes child 0.
  // A zero line height skips the division.
  if (lineHeight > 0 && content->childCount() >= static_cast<int>(height / lineHeight) + 1) {
    destroyNow(Ref<SceneObject>(content->child(0)));
  }
}

}  // namespace kelvard
