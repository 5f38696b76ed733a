/*
 * Works written objects into plain trees by laying sources over a growing map. `apply` is the
 * centre: it puts down the template, then the model, then the object's own entries, so the later
 * ones win. Templates lead back into `apply`, and so do children, which makes nesting work at any
 * depth. Template sources and models come from the `Content`, whose cached nodes are copied before
 * they are changed.
 */
#include "platform/content/composer.h"

#include <fmt/ranges.h>

#include "platform/content/content.h"
#include "platform/content/model.h"

namespace kelvard {
namespace {

bool isRemoval(const Node& node) { return node.isScalar() && node.text() == "remove"; }

Node& mapIn(Node& owner, const std::string& key, const Node& origin) {
  Node* found = owner.find(key);
  // An existing entry is returned whatever its kind; only a missing one is made as a map.
  return found ? *found : owner.set(key, Node::make(Node::Kind::Map, origin));
}

/// Maps merge; anything else replaces.
void overlay(Node& map, const Node& entry) {
  Node* old = map.find(entry.key());
  // Laying `{size: {x: 2}}` over `{size: {x: 1, y: 5}}` gives `{size: {x: 2, y: 5}}`. Were either
  // `size` a scalar or a list, the new one would replace the old whole.
  if (!old || !old->isMap() || !entry.isMap()) {
    map.set(entry.key(), entry);
    return;
  }
  for (const Node& inner : entry.entries()) overlay(*old, inner);
}

// Replaces scalars that consist of '$' and a parameter's name; a '$' further inside a text has no
// effect. A name that is no parameter leaves the scalar as written, and an inserted value is not
// searched again.
void substitute(Node& node, const Node& parameters) {
  for (Node& item : node.items()) {
    const Node* value =
        item.isScalar() && item.text().starts_with('$') ? parameters.find(item.text().substr(1)) : nullptr;
    if (!value) {
      substitute(item, parameters);
    } else if (node.isMap()) {
      // Set by key, so that the entry keeps its own key and does not take over that of the
      // parameter.
      node.set(item.key(), *value);
    } else {
      item = *value;
    }
  }
}

/// The `children` map that holds the object at this path, which is cut down to the object's own key.
Node* findHolder(Node& object, std::string_view& path) {
  // Returns null and leaves the path as it was if nothing fits, so that the caller can still
  // report it whole. For `Hull/Lamp` the result is the `children` map of `Hull`, and the path
  // becomes `Lamp`.
  Node* children = object.find("children");
  if (!children) return nullptr;
  const size_t slash = path.find('/');
  if (slash == path.npos) return children->find(path) ? children : nullptr;

  const std::string_view first = path.substr(0, slash);
  const bool anyDepth = first == "**";
  // `rest` is a copy that the inner search cuts down; it reaches `path` only on success, so a
  // failed branch does not spoil the next one.
  const auto tryIn = [&path](Node& inside, std::string_view rest) {
    Node* holder = findHolder(inside, rest);
    if (holder) path = rest;
    return holder;
  };
  if (Node* holder = anyDepth ? tryIn(object, path.substr(slash + 1)) : nullptr) return holder;
  for (Node& child : children->items()) {
    if (!anyDepth && child.key() != first) continue;
    // Under `**` the child gets the full path again, which carries the search to any depth. The
    // first match in this depth-first order wins.
    if (Node* holder = tryIn(child, anyDepth ? path : path.substr(slash + 1))) return holder;
  }
  return nullptr;
}

Node numbers(Vec3 vector, const Node& origin) {
  Node list = Node::make(Node::Kind::List, origin);
  for (int i = 0; i < 3; ++i) list.items().push_back(Node::make(Node::Kind::Scalar, origin, fmt::to_string(vector[i])));
  return list;
}

// Adds the model's nodes as children, each as if it had been written by hand. The prefix grows on
// the way down: in the model `ship`, the node `Door` below `Hull` gets the mesh name
// `ship#Hull/Door`, which `Content::asset` splits at the '#'.
void addModelNodes(Node& object, std::span<const ModelNode> nodes, const std::string& prefix, const Node& origin) {
  const auto scalar = [&](std::string text) { return Node::make(Node::Kind::Scalar, origin, std::move(text)); };
  for (const ModelNode& node : nodes) {
    // A child that is already there, say from the template, is extended and not replaced.
    Node& child = mapIn(mapIn(object, "children", origin), node.name, origin);
    const auto addWithMesh = [&](const std::string& component) {
      mapIn(mapIn(child, "components", origin), component, origin).set("mesh", scalar(prefix + node.name));
    };
    child.set("position", numbers(node.position, origin));
    child.set("rotation", numbers(toEuler(node.rotation), origin));
    child.set("scale", numbers(node.scale, origin));
    if (!node.tag.empty()) child.set("tag", scalar(node.tag));
    if (!node.layer.empty()) child.set("layer", scalar(node.layer));
    if (node.mesh && node.visible) addWithMesh("MeshRenderer");
    if (node.mesh && node.collides) addWithMesh("MeshCollider");
    addModelNodes(child, node.children, prefix + node.name + "/", origin);
  }
}

class Composer {
 public:
  explicit Composer(Content& content) : content_(content) {}

  /// Lays what `source` says over `object`.
  void apply(Node& object, const Node& source) {
    source.allowOnlyKeys({"use", "with", "model", "name", "position", "rotation", "scale", "tag", "layer", "active",
                          "components", "children"});
    if (const Node* use = source.find("use")) applyTemplate(object, *use, source.find("with"));
    if (const Node* with = source.find("with"); with && !source.find("use")) with->fail("'with' needs 'use'");
    // An empty `model` is passed over, so a template can hand on a parameter that holds nothing.
    if (const Node* model = source.find("model"); model && !model->isNothing()) applyModel(object, *model);
    for (const Node& entry : source.entries()) {
      if (entry.key() == "components") {
        applyComponents(mapIn(object, "components", entry), entry);
      } else if (entry.key() == "children") {
        applyChildren(object, entry);
      } else {
        // These replace whole values, unlike components and children, which merge. `use`, `with`
        // and `model` are copied along too, but the builder does not read them.
        object.set(entry.key(), entry);
      }
    }
  }

  void applyTemplate(Node& object, const Node& name, const Node* arguments) {
    const std::string* path = content_.findTemplate(name.text());
    if (!path) name.failUnknown("template", name.text(), namesOf(content_.templateFiles()));
    if (std::ranges::find(inUse_, *path) != inUse_.end()) {
      name.fail(fmt::format("templates use each other in a cycle: {} -> {}", fmt::join(inUse_, " -> "), *path));
    }
    // `inUse_` holds the templates being applied right now, outermost first. If a uses b and b
    // uses a, the second a is found here and reported as `a -> b -> a`. Because of the pop, using
    // one template twice side by side is no cycle.
    inUse_.push_back(*path);
    apply(object, withArguments(content_.templateSource(*path), arguments));
    inUse_.pop_back();
  }

  void applyChildren(Node& object, const Node& children) {
    for (const Node& child : children.entries()) {
      std::string_view key = child.key();
      Node* holder = findHolder(object, key);
      // A plain key that is not found makes a new child, but a removal or a path must meet an
      // existing one. `Hull/Lamp` thus never creates `Hull`.
      if (!holder && (isRemoval(child) || key.find('/') != key.npos)) child.failUnknown("child", key, {});
      if (!holder) holder = &mapIn(object, "children", children);
      if (isRemoval(child)) {
        holder->erase(key);
      } else {
        // By now `key` is cut to the last part of the path, and the child's source is laid over
        // what the holder has under it.
        apply(mapIn(*holder, std::string(key), child), child);
      }
    }
  }

 private:
  // Takes the source by value, since the substitution must not reach the cached template that
  // other users share.
  static Node withArguments(Node source, const Node* arguments) {
    const Node* declared = source.find("parameters");
    Node parameters = declared ? *declared : Node::make(Node::Kind::Map, source);
    for (const Node& argument : arguments ? arguments->entries() : std::span<const Node>()) {
      // Declared parameters serve as defaults, and only these can be given.
      if (!parameters.find(argument.key())) argument.failUnknown("parameter", argument.key(), keysOf(parameters));
      parameters.set(argument.key(), argument);
    }
    // `apply` accepts neither of these two keys, so they go before the template is laid down.
    source.erase("parameters");
    source.erase("partial");
    // This runs before `apply`, so a '$' within the template's own `with` is filled in before the
    // inner template receives it.
    substitute(source, parameters);
    return source;
  }

  static std::vector<std::string> keysOf(const Node& map) {
    std::vector<std::string> keys;
    for (const Node& entry : map.entries()) keys.push_back(entry.key());
    return keys;
  }

  static void applyComponents(Node& components, const Node& source) {
    for (const Node& component : source.entries()) {
      if (isRemoval(component)) {
        if (!components.find(component.key())) component.failUnknown("component", component.key(), keysOf(components));
        components.erase(component.key());
        continue;
      }
      // Made even if no fields follow, so a component can be added with an empty map.
      Node& fields = mapIn(components, component.key(), component);
      for (const Node& field : component.entries()) overlay(fields, field);
    }
  }

  void applyModel(Node& object, const Node& name) {
    const auto model = std::static_pointer_cast<const Model>(content_.requireAsset(assetKind<Model>(), name));
    addModelNodes(object, model->nodes, name.text() + "#", name);
  }

  Content& content_;
  std::vector<std::string> inUse_;
};

}  // namespace

Node composeTemplate(const std::string& path, Content& content) {
  const Node& source = content.templateSource(path);
  Node object = Node::make(Node::Kind::Map, source);
  // Goes through `applyTemplate`, not straight to `apply`, so that the template itself is in
  // `inUse_` and cannot use itself unnoticed. Without arguments its parameters keep their
  // defaults.
  Composer(content).applyTemplate(object, Node::make(Node::Kind::Scalar, source, path), nullptr);
  return object;
}

Node composeScene(const Node& scene, Content& content) {
  scene.allowOnlyKeys({"objects"});
  Node top = Node::make(Node::Kind::Map, scene);
  // The objects are treated as children of an empty top, so a later entry can reach into an
  // earlier one by its path.
  Composer(content).applyChildren(top, scene.at("objects"));
  return top;
}

}  // namespace kelvard
