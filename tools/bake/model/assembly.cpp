#include "bake/model/assembly.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/gtx/transform.hpp>

#include "bake/model/clips.h"
#include "bake/model/finish.h"
#include "bake/model/ray_tree.h"
#include "bake/model/shading.h"
#include "bake/model/shapes.h"
#include "bake/recipe/copies.h"
#include "bake/recipe/curves.h"
#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

constexpr std::string_view kLookKeys = "color material solid visible";
constexpr std::string_view kPartKeys = "at on drop turn scale parts use with node merge into tag layer guide";
/// A shape smaller than this each way is left out of the far stand-in (metres): an eye, a rivet, a sight's post.
constexpr float kSmallestFarShape = 0.05f;

/// What a part hands down to the parts inside it.
struct Context {
  // Stays -1 outside any named node.
  int node = -1;
  glm::mat4 matrix{1};  ///< To the node's space.
  Value color;
  Value material;
  Value solid;
  bool visible = true;
  Value merge;

  void takeLook(const Value& part) {
    if (part.has("color")) color = part["color"];
    if (part.has("material")) material = part["material"];
    // 'never' sticks: a part inside it that says 'solid: true' still gets no collision shape.
    if (part.has("solid") && solid.text("") != "never") solid = part["solid"];
    visible = part["visible"].flag(visible);
    if (part.has("merge")) merge = part["merge"];
  }

  bool merges(const std::string& name) const {
    return std::ranges::any_of(merge.items(), [&](const Value& merged) { return merged.text() == name; });
  }
};

/// The turn that is left of a matrix without its scale and its reflection.
glm::mat3 orientationOf(const glm::mat4& matrix) {
  // Right is derived from up and forward, so the result is a proper rotation even for a mirrored
  // matrix: one that only flips X gives the identity.
  const glm::vec3 forward = glm::normalize(glm::vec3(matrix[2]));
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(matrix[1]), forward));
  return {right, glm::cross(forward, right), forward};
}

/// The path of a node from the top, such as "Hips/Spine".
std::string pathOf(const Model& model, int node) {
  const Node& it = model.nodes[node];
  return it.parent < 0 ? it.name : pathOf(model, it.parent) + "/" + it.name;
}

class Assembler {
 public:
  Assembler(RecipeReader& reader, Detail detail) : reader_(reader), detail_(detail) {}

  Model assemble(const Value& recipe) && {
    addRecipe(recipe, {});
    if (model_.nodes.empty()) recipe.fail("the model is empty");
    shadeModel(model_, shade_, detail_ != Detail::kFar);
    // Only the meshes and node paths of a far model are used, and going on would build a far model
    // of the far model, without end.
    if (detail_ == Detail::kFar) return std::move(model_);
    addClips(model_, clips_, rest_);
    if (far_) addFar(Assembler(reader_, Detail::kFar).assemble(recipe), far_);
    return std::move(model_);
  }

 private:
  /// Hands each node the meshes of its namesake in the far model, in this model's materials.
  void addFar(const Model& far, const Value& distance) {
    model_.farFrom = distance.positive();
    std::map<std::string, int> byPath;
    for (int node = 0; node < std::ssize(far.nodes); ++node) byPath[pathOf(far, node)] = node;
    for (int node = 0; node < std::ssize(model_.nodes); ++node) {
      Node& near = model_.nodes[node];
      const auto found = byPath.find(pathOf(model_, node));
      if (!near.visible || near.meshes.empty() || found == byPath.end()) continue;
      for (const auto& [material, faces] : far.nodes[found->second].meshes) {
        // The two models number their materials separately, as the far one leaves out small
        // shapes, so the name is the link.
        const std::string& name = far.materials[material].name;
        const auto own = std::ranges::find(model_.materials, name, &Material::name);
        if (own != model_.materials.end()) near.far[static_cast<int>(own - model_.materials.begin())] = faces;
      }
    }
  }

  void addRecipe(const Value& recipe, Context context) {
    recipe.allowKeys({kRecipeKeys, kLookKeys, "parts clips rest shade far"});
    // The first recipe to set one of these wins. An outer recipe is read before those its parts
    // use, so its setting goes before theirs.
    if (!shade_) shade_ = recipe["shade"];
    if (!rest_) rest_ = recipe["rest"];
    if (!far_) far_ = recipe["far"];
    context.takeLook(recipe);
    addParts(recipe["parts"], context);
    // Copied after the parts, so a clip here replaces one of the same name from a used recipe.
    for (const std::string& name : recipe["clips"].keys()) clips_[name] = recipe["clips"][name];
  }

  void addParts(const Value& parts, const Context& context) {
    for (const Value& part : parts.items()) {
      const Shape* shape = shapeOf(part);
      part.allowKeys(
          {kCopyKeys, kLookKeys, kPartKeys, shape ? shape->key : "", shape ? shape->options : "", "smooth rough"});
      forEachCopy(part, [&](const Copy& copy) { addCopy(copy, shape, context); });
    }
  }

  // The order matters: the part is placed first, so that a new node takes over its position and
  // turn, and only then come the shapes and inner parts, which have to land in that node.
  void addCopy(const Copy& copy, const Shape* shape, Context context) {
    const Value& part = copy.item;
    context.takeLook(part);
    place(copy, context);
    if (part.has("node") && !context.merges(part["node"].text())) enterNewNode(part, context);
    if (shape) addShape(*shape, part, context);
    if (part.has("use")) reader_.use("models", part, [&](const Value& recipe) { addRecipe(recipe, context); });
    addParts(part["parts"], context);
  }

  void place(Copy copy, Context& context) {
    const Value& part = copy.item;
    if (part.has("into")) {
      // Only nodes added so far can be found, so the part must come after the node. The placement
      // of the parts around it no longer counts.
      context.node = nodeNamed(model_, part["into"].text(), part["into"]);
      context.matrix = model_.nodes[context.node].shaping;
      if (glm::determinant(context.matrix) < 0) copy.reflection = glm::mat4(1);  // The node is a mirror image already.
    }
    // 'on' goes before 'at'. A turn given as a single number is about Y: 90 means (0, 90, 0).
    const Value position = part.has("on") ? part["on"] : part["at"], turn = part["turn"];
    const glm::vec3 scale = part["scale"].vec3(glm::vec3(1));
    // Later steps invert the matrix and normalize its axes, which a zero would break.
    if (scale.x * scale.y * scale.z == 0) part["scale"].fail("a scale cannot be zero");
    context.matrix *= copy.placement(position ? readPoint(position) : glm::vec3(0),
                                     eulerTurn(turn.isList() ? turn.vec3() : glm::vec3(0, turn.number(0), 0)), scale);
    if (part.has("drop")) drop(part["drop"], context);
  }

  /// Sets the part down on the highest solid that was there when the first part was dropped.
  void drop(const Value& request, Context& context) {
    constexpr float kHeight = 1000;
    if (!request.flag()) return;
    if (!ground_) ground_.emplace(trianglesOf(model_, [](const Node& node, const Material&) { return node.collides; }));
    const glm::mat4 toModel = model_.toModel(context.node);
    const glm::vec3 spot = toModel * context.matrix[3];
    const auto hit = ground_->cast({spot.x, kHeight, spot.z}, {0, -1, 0}, 2 * kHeight);
    if (!hit) request.fail(fmt::format("nothing solid to drop on at x {:.1f}, z {:.1f}", spot.x, spot.z));
    // Adds the ground's height to the part's own. The ray starts at 1000, so a hit after 988 is
    // ground at 12, and a part placed at height 2 ends at 14.
    context.matrix[3] += glm::inverse(toModel) * glm::vec4(0, kHeight - hit->distance, 0, 0);
  }

  void enterNewNode(const Value& part, Context& context) {
    Node node{.name = part["node"].text(),
              .parent = context.node,
              .tag = part["tag"].text(""),
              .layer = part["layer"].text("")};
    if (findChild(node.parent, node.name)) part.fail(fmt::format("there is a node '{}' here already", node.name));
    node.guide = part["guide"].flag(context.node >= 0 && model_.nodes[context.node].guide);
    // The rest pose takes only position and turn. The scale, shear and reflection left over go
    // into the shaping, from which the shapes and nodes inside start. A part scaled by 2 and
    // turned by 90 rests turned but unscaled, and its shaping is the scale of 2.
    node.rest = {context.matrix[3], glm::quat_cast(orientationOf(context.matrix))};
    node.shaping = glm::inverse(node.rest.matrix()) * context.matrix;
    context.matrix = node.shaping;
    context.node = static_cast<int>(model_.nodes.size());
    model_.nodes.push_back(std::move(node));
  }

  void addShape(const Shape& shape, const Value& part, Context context) {
    Faces faces = buildShape(shape, part, detail_ == Detail::kFar ? Detail::kFar : Detail::kFull);
    if (part.has("on")) {
      Bounds bounds;
      bounds.add(faces);
      // Lifts the shape until its lowest point lies on the spot: one from -0.5 to 0.5 rises by
      // 0.5. Inner parts do not move with it, as the context is a copy.
      context.matrix *= glm::translate(glm::vec3(0, -bounds.low.y, 0));
    }
    const Finish& finish = finishOf(context.material);
    if (context.visible) addVisible(std::move(faces), finish, context);
    const std::string tag = context.solid.text("false");
    if (tag == "false" || tag == "0" || tag == "never") return;
    // A value other than true or 1 is itself the surface tag. Collision shapes are built for the
    // far model as well: addFar passes them over, but drop needs the same ground there.
    addSolid(buildShape(shape, part, Detail::kCollision), tag == "true" || tag == "1" ? finish.surface : tag, context);
  }

  void addVisible(Faces faces, const Finish& finish, const Context& context) {
    const glm::mat4 toModel = model_.toModel(context.node) * context.matrix;
    // Undoes the turn, which leaves scale and reflection, and the position measured along the
    // shape's own axes.
    const glm::mat4 alongOwnAxes = glm::mat4(glm::transpose(orientationOf(toModel))) * toModel;
    const glm::mat4 shaping = glm::mat3(alongOwnAxes);
    // Comes before the scaling, so that colour expressions see the shape's own coordinates; the
    // size test and the texture's tiles below need the true size.
    paint(faces, reader_, finish, context.color);
    transformFaces(faces, shaping);
    if (detail_ == Detail::kFar) {
      Bounds bounds;
      bounds.add(faces);
      const glm::vec3 size = bounds.size();
      if (std::max({size.x, size.y, size.z}) < kSmallestFarShape) return;
    }
    projectTexture(faces, finish, context.color, alongOwnAxes[3]);
    const int material = materialIndex(finish, faces[0].vertices[0].color);
    const int node = context.node >= 0 ? context.node : childNamed(-1, std::string(kBodyNode));
    // The faces carry the shaping already, so it is taken out of the matrix; otherwise a scale of
    // 2 would end as 4.
    append(node, material, std::move(faces), context.matrix * glm::inverse(shaping));
  }

  void addSolid(Faces faces, std::string tag, const Context& context) {
    if (tag.empty()) tag = "Concrete";
    const int index = childNamed(context.node, "Solid" + tag);
    // Taken only after childNamed, which may move the nodes to new memory.
    Node& node = model_.nodes[index];
    node.tag = tag;
    node.layer = context.node >= 0 ? model_.nodes[context.node].layer : "";
    node.collides = true;
    node.visible = false;
    append(index, materialIndex(finishOf({}), {}), std::move(faces), context.matrix);
  }

  void append(int node, int material, Faces faces, const glm::mat4& matrix) {
    transformFaces(faces, matrix);
    Faces& mesh = model_.nodes[node].meshes[material];
    mesh.insert(mesh.end(), faces.begin(), faces.end());
  }

  const Finish& finishOf(const Value& material) {
    const std::string name = material.text("plain");
    // The entries of a map stay put as it grows, so a returned reference holds while others are
    // added. 'plain' opens no recipe.
    if (!finishes_.contains(name)) finishes_[name] = readFinish(reader_, name == "plain" ? Value() : material);
    return finishes_[name];
  }

  /// What a surface gives off is not tinted by its vertices, so each glowing colour needs a material of its own.
  int materialIndex(const Finish& finish, glm::vec3 color) {
    Material material = finish.material;
    if (finish.glow > 0) {
      material.emissive = glm::min(color * finish.glow, 1.0f);
      // The colour has to show in the name, since materials are told apart by name alone, here and
      // in addFar.
      material.name += fmt::format("_{:04x}", hashPoint(color) & 0xffff);
    }
    const size_t index = std::ranges::find(model_.materials, material.name, &Material::name) - model_.materials.begin();
    if (index == model_.materials.size()) model_.materials.push_back(std::move(material));
    return static_cast<int>(index);
  }

  std::optional<int> findChild(int parent, const std::string& name) const {
    const auto found =
        std::ranges::find_if(model_.nodes, [&](const Node& n) { return n.parent == parent && n.name == name; });
    return found == model_.nodes.end() ? std::nullopt : std::optional<int>(found - model_.nodes.begin());
  }

  int childNamed(int parent, const std::string& name) {
    if (const auto existing = findChild(parent, name)) return *existing;
    model_.nodes.push_back({.name = name, .parent = parent});
    return static_cast<int>(model_.nodes.size()) - 1;
  }

  RecipeReader& reader_;
  Detail detail_;
  // Nodes are only appended while parts are added, so an index in a Context stays valid and a
  // parent comes before its children.
  Model model_;
  std::map<std::string, Finish> finishes_;
  ClipRecipes clips_;
  Value shade_;
  Value rest_;
  Value far_;
  std::optional<RayTree> ground_;
};

}  // namespace

Model assembleModel(RecipeReader& reader, const Value& recipe) {
  return Assembler(reader, Detail::kFull).assemble(recipe);
}

}  // namespace kelvard::baking
