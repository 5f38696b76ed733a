/*
 * Reads sizes and margins from content nodes into `Extent` and `Insets`, and reports malformed
 * input through the node.
 */
#include "platform/ui/placement.h"

#include "platform/content/node.h"

namespace kelvard {

void FieldForm<Extent>::load(Extent& extent, const Node& node, SceneObject*) {
  using enum Extent::Kind;
  const std::string text = node.isNothing() ? "" : node.text();
  // A missing value and an empty text both mean `Unset`.
  if (text.empty() || text == "fit" || text == "fill") {
    extent = {text.empty() ? Unset : text == "fit" ? Fit : Fill};
  } else if (text.ends_with('%')) {
    // The number is parsed without its sign through a node made from the original one: "40%" is
    // stored as 0.4.
    const Node percent = Node::make(Node::Kind::Scalar, node, text.substr(0, text.size() - 1));
    extent = {Fraction, static_cast<float>(percent.number()) / 100};
  } else {
    extent = {Units, static_cast<float>(node.number())};
  }
}

void FieldForm<Insets>::load(Insets& insets, const Node& node, SceneObject*) {
  const std::span<const Node> items = node.isList() ? node.list() : std::span(&node, 1);
  if (items.size() != 1 && items.size() != 2 && items.size() != 4) node.fail("expected one, two or four numbers");
  // The modulo repeats short lists: [10, 4] gives left 10, top 4, right 10, bottom 4, and a single
  // number goes to all four sides. An empty list must be refused before this.
  const auto side = [&](size_t index) { return static_cast<float>(items[index % items.size()].number()); };
  insets = {side(0), side(1), side(2), side(3)};
}

}  // namespace kelvard
