/*
 * Simulates particles without storing them. `begin` starts a round, and `afterFrame` records each
 * emission as a puff with its time, count and seed, then drops puffs that have expired. For
 * drawing, `addSprites` asks `particle` to work out every particle afresh from the seed and its
 * age, and `sprite` turns the result into a quad. The same puff must therefore give the same
 * random numbers in every frame.
 */
#include "platform/render/particle_system.h"

#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kLeastDrag = 0.02f;  // keeps the formula of flight away from a division by zero

/// Apart from `dice()`, so that adding an effect never changes how a match goes.
uint64_t nextSeed() {
  static Static<Random> seeds;
  return seeds->next();
}

float within(Vec2 range, Random& random) { return random.range(range.x, range.y); }

Vec3 directionInCone(float degrees, Random& random) {
  // An even draw of the height spreads directions evenly over the cap of a sphere. The angle is
  // measured from the axis: 90 degrees gives a half sphere, 180 a whole one.
  const float height = lerp(1, std::cos(toRadians(degrees)), random.value());
  const float radius = std::sqrt(std::max(0.0f, 1 - height * height)), angle = random.range(0.0f, 2 * kPi);
  return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

}  // namespace

void ParticleSystem::describe(Type<ParticleSystem>& type) {
  using Self = ParticleSystem;
  type.field("playOnWake", &Self::playOnWake).field("loop", &Self::loop).field("duration", &Self::duration);
  type.field("emitting", &Self::emitting).field("burst", &Self::burst).field("rate", &Self::rate);
  type.field("destroyAfter", &Self::destroyAfter).field("lifetime", &Self::lifetime).field("speed", &Self::speed);
  type.field("size", &Self::size).field("spin", &Self::spin).field("spread", &Self::spread).field("box", &Self::box);
  type.field("gravity", &Self::gravity).field("drag", &Self::drag).field("attached", &Self::attached);
  type.field("aroundCamera", &Self::aroundCamera).field("texture", &Self::texture).field("facing", &Self::facing);
  type.field("stretch", &Self::stretch).field("colors", &Self::colors).field("growth", &Self::growth);
  type.field("glow", &Self::glow).field("lit", &Self::lit).state("isPlaying", &Self::playing_);
  type.method("play", &Self::play).method("stop", &Self::stop);
}

void ParticleSystem::validate() const {
  if (colors.empty()) throw std::invalid_argument("a particle system needs at least one of `colors`");
  // `particle` divides by a lifetime drawn from this range, so its least value has to be above 0.
  if (lifetime.x <= 0 || lifetime.y < lifetime.x) throw std::invalid_argument("`lifetime` is [least, most], above 0");
  if (aroundCamera && box.x * box.y * box.z <= 0) throw std::invalid_argument("`aroundCamera` needs a `box`");
}

void ParticleSystem::onWake() {
  if (destroyAfter > 0) destroy(object(), destroyAfter);
}

void ParticleSystem::onEnable() {
  Listed::onEnable();
  if (playOnWake) begin();
}

void ParticleSystem::onDisable() {
  Listed::onDisable();
  playing_ = beginning_ = false;
  puffs_.clear();
}

void ParticleSystem::play() {
  for (const auto& system : object().allInChildren<ParticleSystem>()) {
    if (system->isRunning()) system->begin();
  }
}

void ParticleSystem::stop() {
  // Particles in flight live on, and a burst that `begin` has already scheduled still leaves.
  for (const auto& system : object().allInChildren<ParticleSystem>()) system->playing_ = false;
}

/// The burst leaves at the end of the frame, when whoever made or moved the object has put it in its place.
void ParticleSystem::begin() {
  playing_ = true;
  beginning_ = true;
  roundTime_ = 0;
  setIdle(Step::AfterFrame, false);
}

void ParticleSystem::afterFrame() {
  if (std::exchange(beginning_, false)) {
    // Without this, the first steady puff would trail from wherever the object last emitted.
    lastPosition_ = object().position();
    emit(burst, 0);
  } else if (playing_) {
    emitSteadily();
  }
  // Uses the longest lifetime, since a puff's particles die at different times. Puffs are stored
  // in order of time, so the expired ones are all at the front: with a longest life of 2, one from
  // second 10 goes at second 12.
  const double expired = clocks().game - lifetime.y;
  const auto isAlive = [&](const Puff& puff) { return puff.time > expired; };
  puffs_.erase(puffs_.begin(), std::find_if(puffs_.begin(), puffs_.end(), isAlive));
  // Most systems of a match wait for a shot or a hit; until `begin`, a frame would find nothing to do.
  if (!playing_ && puffs_.empty()) setIdle(Step::AfterFrame, true);
}

void ParticleSystem::emitSteadily() {
  owed_ += rate * frameTime();
  const int count = toInt(owed_);
  // The fraction stays owed, so that a rate of 25 gives about 25 particles in ten frames of 0.1 s.
  owed_ -= static_cast<float>(count);
  emit(count, frameTime());
  // Comes after `emit`, which needs the previous frame's position as the start of the trail.
  if (rate > 0) lastPosition_ = object().position();

  roundTime_ += frameTime();
  if (roundTime_ < duration) return;
  playing_ = loop;
  roundTime_ = 0;
  if (loop) emit(burst, 0);
}

void ParticleSystem::emit(int count, float span) {
  // By now the steady particles have been taken off `owed_`, so switching `emitting` back on
  // releases no backlog.
  if (count <= 0 || !emitting) return;
  const Vec3 position = object().position();
  // A burst has span 0 and leaves from one point; a steady puff is strung out along the frame's
  // movement. Speed and size are copied, so later changes to them affect new puffs only.
  puffs_.push_back({clocks().game, span, count, nextSeed(), span > 0 ? lastPosition_ : position, position,
                    object().rotation(), speed, size});
}

int ParticleSystem::particleCount() const {
  int count = 0;
  for (const Puff& puff : puffs_) {
    // The eye affects only positions, so an empty one is enough for counting.
    for (int i = 0; i < puff.count; ++i) count += particle(puff, i, {}).has_value();
  }
  return count;
}

void ParticleSystem::addSprites(const Eye& eye, std::vector<SpriteQuad>& sprites) const {
  // Works on a copy, so an attached puff can follow the object while the recorded one keeps its
  // place.
  for (Puff puff : puffs_) {
    if (attached) {
      puff.previous = puff.position = object().position();
      puff.rotation = object().rotation();
    }
    for (int i = 0; i < puff.count; ++i) {
      if (const auto flying = particle(puff, i, eye)) sprites.push_back(sprite(*flying, puff, eye));
    }
  }
}

std::optional<ParticleSystem::Particle> ParticleSystem::particle(const Puff& puff, int index, const Eye& eye) const {
  // The order of the draws below is part of a particle's identity. A draw made only under a
  // changing condition would shift the later ones and make it jump in flight.
  Random random(Random(puff.seed + index).next());
  // Higher indices left earlier: in a puff of 4 over 0.02 s, particle 1 is 0.005 s older and
  // starts a quarter of the way back.
  const float earlier = static_cast<float>(index) / static_cast<float>(puff.count);
  const float age = static_cast<float>(clocks().game - puff.time) + earlier * puff.span;
  const float progress = age / within(lifetime, random);
  if (progress >= 1) return std::nullopt;

  const float scale = std::abs(object().scale().y);
  const Vec3 offset = box * (Vec3{random.value(), random.value(), random.value()} - 0.5f);
  const Vec3 heading = puff.rotation * directionInCone(spread, random);
  const Vec3 launch = heading * (within(puff.speed, random) * scale);

  const float resistance = std::max(drag, kLeastDrag), kept = std::exp(-resistance * age);
  // The speed at which drag balances gravity: with drag 2 and gravity 1 it is a fall of about 4.9
  // m/s.
  const Vec3 terminal = kUp * (-kGravity * gravity / resistance);
  // The exact path under linear drag, so the result does not depend on the frame rate. `expm1`
  // stays precise when drag times age is tiny.
  const Vec3 flown = terminal * age - (launch - terminal) * (std::expm1(-resistance * age) / resistance);
  Vec3 position = lerp(puff.position, puff.previous, earlier) + puff.rotation * offset * scale + flown;
  // Wraps the particle into a box centred on the eye, yet it stands still in the world as the eye
  // moves. With a box 20 wide and an offset of 3, an eye at 100 gives 100 + 3 - 10 = 93, and at
  // 101 it gives 101 + 2 - 10 = 93.
  if (aroundCamera) position = eye.position + glm::mod(offset + flown - eye.position, box) - box / 2.0f;

  const float width = within(puff.size, random) * growth.evaluate(progress) * scale;
  const float firstAngle = random.range(0.0f, 360.0f);
  return Particle{position, terminal + (launch - terminal) * kept, width,
                  toRadians(firstAngle + within(spin, random) * age), progress};
}

SpriteQuad ParticleSystem::sprite(const Particle& particle, const Puff& puff, const Eye& eye) const {
  const Color color = colorAlong(colors, particle.progress);
  // Points to this system's own texture member, so the sprite must not be used after the system is
  // gone.
  const SpriteLook look{texture ? &texture : nullptr, glow, lit};
  const float half = particle.size / 2;
  if (facing == Facing::Motion) {
    const Vec3 along = particle.velocity * (stretch / 2) + normalized(particle.velocity) * half;
    // At right angles to both the flight and the line of sight, which turns the streak's broad
    // side to the eye.
    const Vec3 across = normalized(cross(along, particle.position - eye.position)) * half;
    // The centre moves forward by half the length, which leaves the tail at the particle's
    // position.
    return SpriteQuad::around(particle.position + along, across, along, color, look);
  }
  // Unless it faces the camera, the sprite lies flat in the object's own horizontal plane, tipped
  // by 90 degrees.
  const Quat plane = facing == Facing::Camera ? eye.rotation : puff.rotation * fromEuler(90, 0, 0);
  const float cosine = std::cos(particle.angle) * half, sine = std::sin(particle.angle) * half;
  return SpriteQuad::around(particle.position, plane * Vec3(cosine, sine, 0), plane * Vec3(-sine, cosine, 0), color,
                            look);
}

}  // namespace kelvard
