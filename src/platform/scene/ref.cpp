/*
 * Empties an entity's lifeline when it dies, so remaining references read null, then drops the
 * entity's own hold on it.
 */
#include "platform/scene/ref.h"

#include <stdexcept>

#include "platform/scene/component_type.h"

namespace kelvard {

void Lifeline::free(Lifeline* line) { delete line; }

Entity::~Entity() {
  line_->target = nullptr;
  Lifeline::release(line_);
}

void throwEmptyRef(const std::type_info& pointerType) {
  std::string name = plainName(pointerType);
  // Drops the pointer type's trailing `*`.
  name.pop_back();
  throw std::logic_error("used a reference to a missing or destroyed " + name);
}

}  // namespace kelvard
