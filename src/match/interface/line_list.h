#pragma once

#include <string>

#include "platform/ui/scroll_view.h"

namespace kelvard {

/// Adds a line from the template to the end of the list, and drops the oldest once more lines are there than the list
/// shows. The template's own height is a line's.
void appendLine(ScrollView& list, const SceneObject& lineTemplate, std::string text);

}  // namespace kelvard
