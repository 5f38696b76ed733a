#pragma once

#include <optional>
#include <vector>

#include "platform/math/curve.h"
#include "platform/render/listed.h"
#include "platform/render/sprite.h"

namespace kelvard {

/// Throws out small pictures along its object's up axis. A frame only notes when and where it emitted; each particle's
/// flight is worked out from that when a picture is drawn. A `Vec2` here is a range: content writes [least, most].
class ParticleSystem final : public Listed<ParticleSystem> {
 public:
  /// `Surface` lies flat across the up axis, as a bullet hole does; `Motion` is drawn out along its flight.
  enum class Facing { Camera, Motion, Surface };

  bool playOnWake = true;
  bool loop = false;
  float duration = 1;  // seconds that it emits for
  /// While off it plays on, but nothing new comes out.
  bool emitting = true;
  int burst = 0;   // particles at the start of each round
  float rate = 0;  // particles a second
  /// Above 0, its object is destroyed so many seconds after it wakes.
  float destroyAfter = 0;

  Vec2 lifetime{1};   // seconds
  Vec2 speed{1};      // metres a second
  Vec2 size{0.5f};    // metres
  Vec2 spin;          // degrees a second
  float spread = 0;   // degrees from the up axis; 180 is all round
  Vec3 box;           // they start anywhere in a box of this size
  float gravity = 0;  // 1 falls like a stone, below 0 rises
  float drag = 0;     // for each second
  /// They move with the object, not through the world.
  bool attached = false;
  /// The box lies around whichever camera draws it, for rain.
  bool aroundCamera = false;

  Asset<Texture> texture;
  Facing facing = Facing::Camera;
  float stretch = 0.03f;  // for `Motion`: the seconds of flight that it spans, ahead of where it is
  /// Evenly spaced over its life.
  std::vector<Color> colors{kWhite, kWhite.withAlpha(0)};
  /// Of its size, over its life from 0 to 1.
  Curve growth{{{0, 1}}};
  float glow = 0;  // see `SpriteLook`
  bool lit = false;

  static void describe(Type<ParticleSystem>& type);

  /// Starts a round now. These two reach the systems on its children too.
  void play();
  /// What is in the air lives on.
  void stop();
  bool isPlaying() const { return playing_; }
  int particleCount() const;

  void addSprites(const Eye& eye, std::vector<SpriteQuad>& sprites) const;

 private:
  /// Particles that left together, or evenly over the `span` before `time`, from `previous` to `position`.
  struct Puff {
    double time;
    float span;
    int count;
    uint64_t seed;
    Vec3 previous, position;
    Quat rotation;
    Vec2 speed, size;
  };
  struct Particle {
    Vec3 position, velocity;
    float size, angle, progress;
  };

  void onWake() override;
  void onEnable() override;
  void onDisable() override;
  void afterFrame() override;
  void validate() const override;

  void begin();
  void emit(int count, float span);
  void emitSteadily();
  std::optional<Particle> particle(const Puff& puff, int index, const Eye& eye) const;
  SpriteQuad sprite(const Particle& particle, const Puff& puff, const Eye& eye) const;

  std::vector<Puff> puffs_;
  bool playing_ = false;
  bool beginning_ = false;
  float roundTime_ = 0;
  float owed_ = 0;  // the fraction of a particle that the rate has not paid out yet
  Vec3 lastPosition_;
};

}  // namespace kelvard
