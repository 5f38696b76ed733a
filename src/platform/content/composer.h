#pragma once

#include "platform/content/node.h"

// Turns objects as they are written into plain trees: `use`, `with`, `model`, `remove` and child paths are worked in.

namespace kelvard {

class Content;

Node composeTemplate(const std::string& path, Content& content);
/// The scene's objects are the children of the result.
Node composeScene(const Node& scene, Content& content);

}  // namespace kelvard
