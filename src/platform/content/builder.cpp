/*
 * Turns a composed tree into scene objects in three passes. The first makes the whole hierarchy
 * and attaches its components, noting each component with its source node; the second loads the
 * fields; the third validates. Validation comes last, so a component is checked only when the
 * fields of all the others are set too. Component types are looked up in the current application's
 * content, which therefore has to be in place first.
 */
#include "platform/content/builder.h"

#include "platform/content/content.h"

namespace kelvard {
namespace {

/// Fields wait until every object exists, because references may point anywhere.
struct UnsetComponent {
  Component& component;
  // Refers into the caller's tree, which has to outlive the list.
  const Node& fields;
};

template <class T>
T valueIn(const Node& tree, std::string_view key, T fallback) {
  if (const Node* node = tree.find(key)) loadPlain(fallback, *node);
  return fallback;
}

std::span<const Node> entriesIn(const Node& tree, std::string_view key) {
  const Node* map = tree.find(key);
  return map ? map->entries() : std::span<const Node>();
}

std::unique_ptr<SceneObject> buildShape(const Node& tree, const std::string& name, int inheritedLayer,
                                        std::vector<UnsetComponent>& unset) {
  auto object = std::make_unique<SceneObject>(valueIn(tree, "name", name));
  object->setLocalPosition(valueIn(tree, "position", Vec3()));
  object->setLocalRotation(valueIn(tree, "rotation", Quat()));
  object->setLocalScale(valueIn(tree, "scale", Vec3(1)));
  object->setTag(valueIn(tree, "tag", std::string()));
  object->setActive(valueIn(tree, "active", true));
  const Node* layer = tree.find("layer");
  object->setLayer(layer ? loadLayer(*layer) : inheritedLayer);

  for (const Node& fields : entriesIn(tree, "components")) {
    // The part from '#' on only keeps keys apart: `Light#2` gives `Light`. Without a '#', `find`
    // returns npos and the whole key is the type.
    const std::string typeName = fields.key().substr(0, fields.key().find('#'));
    unset.push_back({object->attach(loadComponentType(fields, typeName)), fields});
  }
  for (const Node& child : entriesIn(tree, "children")) {
    // A child without a `name` is called by its key, and one without a `layer` takes its parent's.
    object->adopt(buildShape(child, child.key(), object->layer(), unset));
  }
  return object;
}

// Takes its own copy of the fields, since `enabled` is removed before the rest is loaded, unless
// the type declares a field of that name itself.
void setFields(Component& component, Node fields) {
  component.setEnabled(valueIn(fields, "enabled", component.isEnabled()));
  if (!component.type().findField("enabled")) fields.erase("enabled");
  component.type().load(&component, fields, &component.object());
}

void validate(const Component& component, const Node& origin) {
  try {
    component.validate();
  } catch (const std::exception& refusal) {
    origin.fail(fmt::format("{} on {}: {}", component.type().name, component.object().path(), refusal.what()));
  }
}

}  // namespace

std::unique_ptr<SceneObject> buildObject(const Node& tree, const std::string& name) {
  std::vector<UnsetComponent> unset;
  std::unique_ptr<SceneObject> object = buildShape(tree, name, kDefaultLayer, unset);
  for (const auto& [component, fields] : unset) setFields(component, fields);
  for (const auto& [component, fields] : unset) validate(component, fields);
  return object;
}

const ComponentType& loadComponentType(const Node& origin, const std::string& name) {
  if (const ComponentType* type = content().registry().find(name)) return *type;
  origin.failUnknown("component", name, content().registry().names());
}

}  // namespace kelvard
