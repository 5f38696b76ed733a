#pragma once

#include <map>
#include <string>

#include "platform/scene/component.h"

namespace kelvard {

template <class T>
struct FieldForm;

/// A colour that content may also name from the theme: `accent`, or `accent/40` for 40 % of its opacity.
struct ThemeColor : Color {
  constexpr ThemeColor(Color color = kWhite) : Color(color) {}
};

template <>
struct FieldForm<ThemeColor> {
  static void load(ThemeColor& color, const Node& node, SceneObject*);
  static Value read(const ThemeColor& color) { return Color(color); }
};

enum class Font { Regular, Bold, Display, Icons };

/// Content names one of the theme's.
struct TextStyle {
  Font font = Font::Regular;
  float size = 20;  // canvas units
  ThemeColor color;
  float tracking = 0;  // added between letters, as a part of the size
  bool capitals = false;
  bool shadow = false;  // keeps it legible over the world
};

template <>
struct FieldForm<TextStyle> {
  static void load(TextStyle& style, const Node& node, SceneObject*);
};

// The theme is two sections of the settings, since the second names colours of the first.

struct Palette {
  static constexpr std::string_view kSection = "palette";

  std::map<std::string, Color> colors;

  static void describe(Type<Palette>& type);
};

struct TextStyles {
  static constexpr std::string_view kSection = "text";

  struct Style : TextStyle {
    static void describe(Type<Style>& type);
  };

  std::map<std::string, Style> styles;

  static void describe(Type<TextStyles>& type);
};

/// For code that colours by state. Both throw for a name that the theme lacks.
Color themeColor(const std::string& name);
TextStyle themeStyle(const std::string& name);

}  // namespace kelvard
