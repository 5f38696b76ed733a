#pragma once

#include <optional>

#include "platform/math/color.h"
#include "platform/scene/component.h"

// The defaults are a warm afternoon. The colours of sky and fog reach the screen just as they are written.

namespace kelvard {

struct Sky {
  Color zenith{0.20f, 0.45f, 0.82f};
  Color horizon{0.80f, 0.86f, 0.90f};
  Color cloudColor{1, 0.98f, 0.94f};
  float clouds = 0.4f;  // cover, 0..1
  float stars = 0;      // brightness, 0..1

  static void describe(Type<Sky>& type);
};

/// The sun, or by night the moon.
struct Sun {
  float elevation = 42;  // degrees above the horizon
  float heading = 215;   // where it stands, in degrees from +Z toward +X
  Color color{1, 0.92f, 0.78f};
  float intensity = 1;

  static void describe(Type<Sun>& type);
  /// Toward it.
  Vec3 direction() const;
};

/// The light in the shade.
struct Ambient {
  Color sky{0.70f, 0.80f, 1};         // from above
  Color ground{0.72f, 0.63f, 0.53f};  // thrown back from below
  float intensity = 1;

  static void describe(Type<Ambient>& type);
};

struct Fog {
  enum class Mode { Exponential, ExponentialSquared };

  bool enabled = true;
  /// Left out: the horizon's. The foot of the sky takes it on, so that the two always meet.
  std::optional<Color> color;
  float density = 0.003f;  // for each metre
  Mode mode = Mode::Exponential;

  static void describe(Type<Fog>& type);
};

struct Atmosphere {
  Sky sky;
  Sun sun;
  Ambient ambient;
  Fog fog;
};

/// The current scene's; game code may change it.
Atmosphere& atmosphere();

/// Gives a scene its atmosphere when it is switched on.
class Environment final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  Sky sky;
  Sun sun;
  Ambient ambient;
  Fog fog;

  static void describe(Type<Environment>& type);

 private:
  void onEnable() override;
  void onDisable() override;

  static inline Static<const Environment*> inForce_;
};

}  // namespace kelvard
