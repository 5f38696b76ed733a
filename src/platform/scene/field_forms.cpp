/*
 * Reads field values out of content nodes and reports content that does not fit on the node
 * concerned. FieldForm's load functions call in here: the loadPlain overloads need nothing but the
 * node, and those made of several numbers share loadVector. References also need the owning
 * object, because resolveReference searches outward from it through its ancestors. expandWildcard
 * finds its folder by that same search, then hands back a list of paths that goes through the
 * loading of a list again.
 */
#include "platform/scene/field_forms.h"

#include "platform/content/builder.h"
#include "platform/content/content.h"

namespace kelvard {
namespace {

template <int kSize>
glm::vec<kSize, float> loadVector(const Node& node) {
  // One number fills all components, so 2 becomes (2, 2, 2) for a Vec3.
  if (node.isScalar()) return glm::vec<kSize, float>(static_cast<float>(node.number()));
  if (!node.isList() || node.list().size() != kSize) node.fail(fmt::format("expected a list of {} numbers", kSize));
  glm::vec<kSize, float> vector;
  for (int i = 0; i < kSize; ++i) vector[i] = static_cast<float>(node.list()[i].number());
  return vector;
}

Entity* pickFrom(SceneObject& object, const ComponentType* type, bool (*accepts)(Entity&)) {
  // Without a type the object itself is tried before its components. With one, only a component of
  // exactly that type will do, since types are compared by address.
  if (!type && accepts(object)) return &object;
  for (const auto& component : object.components()) {
    if ((!type || &component->type() == type) && accepts(*component)) return component.get();
  }
  return nullptr;
}

void collectPaths(const SceneObject& object, const std::string& prefix, int depth, std::vector<std::string>& paths) {
  for (int i = 0; depth > 0 && i < object.childCount(); ++i) {
    const std::string path = prefix + object.child(i).name();
    paths.push_back(path);
    collectPaths(object.child(i), path + "/", depth - 1, paths);
  }
}

[[noreturn]] void failUnknownPath(const Node& node, std::string_view path, SceneObject* owner) {
  std::vector<std::string> known;
  // Suggestions go as deep as the path that was written: "Body/Arm" has one slash, so names and
  // two-part paths are listed for each scope.
  const int depth = static_cast<int>(std::ranges::count(path, '/')) + 1;
  for (Ref<SceneObject> scope = owner; scope; scope = scope->parent()) collectPaths(*scope, "", depth, known);
  node.failUnknown("object", path, known);
}

}  // namespace

void loadPlain(bool& value, const Node& node) { value = node.boolean(); }
void loadPlain(int& value, const Node& node) { value = node.wholeNumber(); }
void loadPlain(float& value, const Node& node) { value = static_cast<float>(node.number()); }
void loadPlain(double& value, const Node& node) { value = node.number(); }
void loadPlain(std::string& value, const Node& node) { value = node.isNothing() ? "" : node.text(); }
void loadPlain(Vec2& value, const Node& node) { value = loadVector<2>(node); }
void loadPlain(Vec3& value, const Node& node) { value = loadVector<3>(node); }
void loadPlain(Vec4& value, const Node& node) { value = loadVector<4>(node); }
void loadPlain(Quat& value, const Node& node) { value = fromEuler(loadVector<3>(node)); }

void loadPlain(Color& value, const Node& node) {
  if (node.isList()) {
    // Three channels get an alpha of 1. A lone number is not spread over the channels as it is for
    // vectors: a scalar goes to Color::parse.
    const Vec4 channels = node.list().size() == 3 ? Vec4(loadVector<3>(node), 1) : loadVector<4>(node);
    value = {channels.x, channels.y, channels.z, channels.w};
    return;
  }
  const auto parsed = node.isScalar() ? Color::parse(node.text()) : std::nullopt;
  if (!parsed) node.fail("expected a colour: \"#rrggbb\" in quotes, or a list of three or four numbers");
  value = *parsed;
}

void loadPlain(Rect& value, const Node& node) {
  const Vec4 numbers = loadVector<4>(node);
  value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

void loadPlain(Curve& value, const Node& node) {
  value.keys.clear();
  // Each key is an [input, output] pair.
  for (const Node& key : node.list()) value.keys.push_back(loadVector<2>(key));
  if (!std::ranges::is_sorted(value.keys, {}, [](Vec2 key) { return key.x; })) node.fail("a curve's inputs must rise");
}

void loadPlain(LayerMask& value, const Node& node) {
  value = kAllLayers;
  if (node.isScalar() && node.text() == "all") return;
  LayerMask listed{0};
  // The names are gathered the same way for both spellings and inverted afterwards: `{except:
  // [x]}` with x as layer 1 collects 0b10 and ends with every bit but that one.
  for (const Node& name : (node.isMap() ? node.at("except") : node).list()) listed = listed.with(loadLayer(name));
  value.bits = node.isMap() ? ~listed.bits : listed.bits;
}

void loadPlain(Template& value, const Node& node) {
  value = node.isNothing() ? Template() : Template::find(node.text());
  // An empty template is an error only if the node named one; a node holding nothing is a valid
  // way to write "none".
  if (!value && !node.isNothing()) node.failUnknown("template", node.text(), namesOf(content().templateFiles()));
}

int loadEnumerator(const Node& node, std::span<const std::string_view> names) {
  const auto found = std::ranges::find(names, node.text());
  // The place in `names` is the enumerator's value. Empty entries hold a place without being
  // selectable, so they must stay in the list to keep later values right.
  if (found != names.end() && !found->empty()) return static_cast<int>(found - names.begin());
  node.failUnknown("value", node.text(), std::vector<std::string>(names.begin(), names.end()));
}

Entity* resolveReference(const Node& node, SceneObject* owner, const std::type_info& wanted, bool (*accepts)(Entity&)) {
  if (node.isNothing()) return nullptr;
  const size_t colon = node.text().rfind(':');
  // Without a colon, `substr` takes the whole text. ":Type" leaves an empty path, which `find`
  // answers with the scope itself.
  const std::string path = node.text().substr(0, colon);
  const ComponentType* type = nullptr;
  if (colon != std::string::npos) type = &loadComponentType(node, node.text().substr(colon + 1));

  bool pathExists = false;
  for (Ref<SceneObject> scope = owner; scope; scope = scope->parent()) {
    const Ref<SceneObject> object = scope->find(path);
    // A path that exists but lacks what is wanted does not end the search, as an ancestor may
    // still offer a match. `pathExists` only decides which of the two errors is reported.
    if (Entity* found = object ? pickFrom(*object, type, accepts) : nullptr) return found;
    pathExists = pathExists || object;
  }
  if (!pathExists) failUnknownPath(node, path, owner);
  node.fail(fmt::format("'{}' has no {}", path, type ? type->name : plainName(wanted)));
}

Node expandWildcard(const Node& node, SceneObject* owner) {
  if (!node.text().ends_with("/*")) node.fail("expected a list");
  const std::string folder = node.text().substr(0, node.text().size() - 2);
  Ref<SceneObject> parent;
  // Loading the folder as a reference gives it the same search through the ancestors, and fails if
  // it is unknown, so `parent` is set below.
  FieldForm<Ref<SceneObject>>::load(parent, Node::make(Node::Kind::Scalar, node, folder), owner);
  Node paths = Node::make(Node::Kind::List, node);
  for (const auto& child : parent->children()) {
    paths.items().push_back(Node::make(Node::Kind::Scalar, node, folder + "/" + child->name()));
  }
  return paths;
}

Asset<void> loadAsset(const AssetKind& kind, const Node& node) {
  return node.isNothing() ? nullptr : content().requireAsset(kind, node);
}

}  // namespace kelvard
