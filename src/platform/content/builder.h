#pragma once

#include <memory>
#include <string>

#include "platform/content/node.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// Makes the objects of a composed tree, with all fields set and nothing awake. Throws a `ContentError`.
std::unique_ptr<SceneObject> buildObject(const Node& tree, const std::string& name);

int loadLayer(const Node& node);
/// An unknown name is a fault at `origin`.
const ComponentType& loadComponentType(const Node& origin, const std::string& name);

}  // namespace kelvard
