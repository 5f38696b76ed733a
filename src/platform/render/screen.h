#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/display.h"

namespace kelvard {

class Overlay;

/// The current application's; a headless one of 1280x720 if it was given none.
Display& display();
/// Pixels.
Vec2 screenSize();

/// In the player's browser. Anything but an http or https address is refused with a warning.
void openUrl(const std::string& url);

#ifdef __ANDROID__
inline constexpr bool kRunsOnPhone = true;
#else
inline constexpr bool kRunsOnPhone = false;
#endif

/// How the current application wants to be drawn. It outlasts scene loads.
class Graphics {
 public:
  bool shadows = true;
  /// Metres. Left out: what the quality level has.
  std::optional<float> shadowDistance;
  /// Frames a second, capped by the display's refresh rate; 0 for that rate.
  int targetFrameRate = 0;
  /// Fills the overlay with the interface; called only when a picture is drawn.
  std::function<void(Overlay&)> paintOverlay;

  /// The names of the six quality levels, from the lowest.
  static std::span<const std::string_view> qualityNames();
  int qualityLevel() const { return qualityLevel_; }
  std::string qualityName() const { return std::string(qualityNames()[qualityLevel_]); }
  /// Clamped to the levels there are.
  void setQualityLevel(int level);

  /// Recolours the material of that name in every model, now and later: a car's paint, chosen in the garage.
  void setSharedColor(const std::string& material, Color color) {
    sharedColors_[material] = color;
    ++sharedColorChanges_;
  }
  std::optional<Color> sharedColor(const std::string& material) const;
  /// Raised by each change of a shared colour.
  int sharedColorChanges() const { return sharedColorChanges_; }

 private:
  int qualityLevel_ = 3;
  std::map<std::string, Color> sharedColors_;
  int sharedColorChanges_ = 0;
};

Graphics& graphics();

}  // namespace kelvard
