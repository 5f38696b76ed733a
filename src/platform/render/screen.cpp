/*
 * Finds the current application's display and keeps the one `Graphics` that holds the drawing
 * settings.
 */
#include "platform/render/screen.h"

#include "platform/scene/application.h"

namespace kelvard {

Display& display() {
  static Static<HeadlessDisplay> fallback;
  const auto& device = application().devices().display;
  // Looked up on every call, so the answer follows the current application.
  return device ? *device : *fallback;
}

Vec2 screenSize() {
  const Resolution size = display().size();
  return {size.width, size.height};
}

void openUrl(const std::string& url) {
  // Only the start of the address is checked, and in lower case.
  if (url.starts_with("http://") || url.starts_with("https://")) return display().openUrl(url);
  logWarning("Not a web address: '{}'", url);
}

std::span<const std::string_view> Graphics::qualityNames() {
  static constexpr std::string_view kNames[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return kNames;
}

void Graphics::setQualityLevel(int level) {
  // With six names, 9 becomes 5 and -1 becomes 0, which keeps `qualityName()` within its array.
  qualityLevel_ = std::clamp(level, 0, static_cast<int>(qualityNames().size()) - 1);
}

std::optional<Color> Graphics::sharedColor(const std::string& material) const {
  const auto found = sharedColors_.find(material);
  return found == sharedColors_.end() ? std::nullopt : std::optional(found->second);
}

Graphics& graphics() {
  static Static<Graphics> service;
  return *service;
}

}  // namespace kelvard
