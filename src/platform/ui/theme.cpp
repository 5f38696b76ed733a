/*
 * Looks up colours and text styles by name in the settings. Content goes through the `FieldForm`
 * loaders, which report an unknown name at its node together with the known ones. Code uses
 * `themeColor` and `themeStyle`, which have no node to blame.
 */
#include "platform/ui/theme.h"

#include <charconv>

#include "platform/content/settings.h"

namespace kelvard {
namespace {

template <class T>
const T& named(const std::map<std::string, T>& entries, const std::string& name, const Node& node, const char* what) {
  // Nothing is returned after the loop, so `failUnknown` must not come back.
  if (const auto found = entries.find(name); found != entries.end()) return found->second;
  std::vector<std::string> known;
  for (const auto& entry : entries) known.push_back(entry.first);
  node.failUnknown(what, name, known);
}

float opacityOf(std::string_view percent, const Node& node) {
  int number = 0;
  const auto [end, error] = std::from_chars(percent.begin(), percent.end(), number);
  // Only a whole number is accepted: "40" gives 0.4, while "40%", "4.5" and an empty text are
  // refused. Numbers beyond 0 to 100 are clamped.
  if (error != std::errc() || end != percent.end()) node.fail("expected a percentage after the colour's '/'");
  return clamp01(static_cast<float>(number) / 100);
}

}  // namespace

void Palette::describe(Type<Palette>& type) { type.field("colors", &Palette::colors); }

void TextStyles::describe(Type<TextStyles>& type) { type.field("styles", &TextStyles::styles); }

void TextStyles::Style::describe(Type<Style>& type) {
  type.field("font", &Style::font).field("size", &Style::size).field("color", &Style::color);
  type.field("tracking", &Style::tracking).field("capitals", &Style::capitals).field("shadow", &Style::shadow);
}

void FieldForm<ThemeColor>::load(ThemeColor& color, const Node& node, SceneObject*) {
  // Lists and "#" notation are colours written out, not names, and take no "/" suffix here.
  if (!node.isScalar() || node.text().starts_with('#')) return loadPlain(color, node);
  const size_t slash = node.text().find('/');
  color = named(settings<Palette>().colors, node.text().substr(0, slash), node, "colour");
  // The percentage scales the palette's own alpha: "accent/50" with an entry at 0.8 gives 0.4.
  // Without a slash, `substr` above took the whole text as the name.
  if (slash != std::string::npos) color.a *= opacityOf(std::string_view(node.text()).substr(slash + 1), node);
}

void FieldForm<TextStyle>::load(TextStyle& style, const Node& node, SceneObject*) {
  style = named(settings<TextStyles>().styles, node.text(), node, "text style");
}

// Both throw `std::out_of_range` for an unknown name, and return copies that the caller may
// change.
Color themeColor(const std::string& name) { return settings<Palette>().colors.at(name); }
TextStyle themeStyle(const std::string& name) { return settings<TextStyles>().styles.at(name); }

}  // namespace kelvard
