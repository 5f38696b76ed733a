/*
 * Turns layer names into numbers by their place in the settings; both public lookups share
 * findLayer and differ in how they report an unknown name.
 */
#include "platform/scene/layers.h"

#include "platform/content/builder.h"
#include "platform/content/content.h"

namespace kelvard {
namespace {

std::optional<int> findLayer(std::string_view name) {
  const auto layers = content().settings().at("layers").list();
  const auto found = std::ranges::find(layers, name, &Node::text);
  const auto index = static_cast<int>(found - layers.begin());
  // Places from 32 up count as unknown, because a LayerMask has only bits 0 to 31. Of two equal
  // names, the first wins.
  return found != layers.end() && index < kLayerCount ? std::optional(index) : std::nullopt;
}

}  // namespace

int layerNamed(std::string_view name) {
  if (const auto layer = findLayer(name)) return *layer;
  throw std::out_of_range(fmt::format("there is no layer named {}", name));
}

int loadLayer(const Node& node) {
  if (const auto layer = findLayer(node.text())) return *layer;
  std::vector<std::string> known;
  for (const Node& layer : content().settings().at("layers").list()) known.push_back(layer.text());
  node.failUnknown("layer", node.text(), known);
}

}  // namespace kelvard
