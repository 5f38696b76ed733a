#pragma once

#include "platform/math/color.h"
#include "platform/render/listed.h"

namespace kelvard {

/// A lamp, a torch or a flash. It casts no shadow, and only the few that matter most to the view shine at once.
class Light final : public Listed<Light> {
 public:
  Color color;
  /// At 1, what stands close to it is about as bright as in the sun.
  float intensity = 1;
  float range = 10;  // metres
  /// The width in degrees of its cone about the forward axis; 0 shines all round.
  float spotAngle = 0;
  /// The width in metres of a glow around it, which shows from any distance.
  float halo = 0;
  /// Above 0, it dies down over so many seconds each time it is switched on.
  float fadeTime = 0;

  static void describe(Type<Light>& type);

  /// The intensity just now.
  float brightness() const;

 private:
  void onEnable() override;

  double litAt_ = 0;
};

}  // namespace kelvard
