#pragma once

#include "bake/studio.h"

namespace kelvard::baking {

/// Renders a model as a `render` entry describes it: pose, attachments, viewpoint and light.
/// `view` and `time`, if given, take the place of the entry's own `view` and `time`.
Image renderPortrait(Commission& commission, const Value& shot, glm::ivec2 size, const Value& view = {},
                     std::optional<float> time = {});

}  // namespace kelvard::baking
