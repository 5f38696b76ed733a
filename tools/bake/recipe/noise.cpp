/*
 * Turns hashes into noise patterns that tile. hashCell() maps each grid cell to its place within
 * the period, and both gradientNoise() and cellNoise() take their randomness from that hash, so
 * the pattern carries on across the seam. Results depend on the arguments alone, with no state
 * between calls. Periods must be above zero.
 */
#include "bake/recipe/noise.h"

#include <cmath>

namespace kelvard::baking {
namespace {

uint64_t hashCell(glm::ivec2 cell, glm::ivec2 period, uint64_t seed) {
  // A remainder takes the sign of the dividend in C++: with a period of 4, cell -1 becomes 3 only
  // through the addition.
  const glm::ivec2 wrapped = (cell % period + period) % period;
  return mixHash(mixHash(seed, wrapped.x), wrapped.y);
}

float gradientNoise(glm::vec2 point, glm::ivec2 period, uint64_t seed) {
  const glm::ivec2 cell = glm::floor(point);
  const glm::vec2 inside = point - glm::vec2(cell);
  const auto corner = [&](int x, int y) {
    const uint64_t hash = hashCell(cell + glm::ivec2(x, y), period, seed);
    return glm::dot(glm::vec2(chance(hash, 0), chance(hash, 1)) * 2.0f - 1.0f, inside - glm::vec2(x, y));
  };
  const glm::vec2 weight = inside * inside * (3.0f - 2.0f * inside);
  return glm::mix(glm::mix(corner(0, 0), corner(1, 0), weight.x), glm::mix(corner(0, 1), corner(1, 1), weight.x),
                  weight.y);
}

}  // namespace

uint64_t hashText(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

uint64_t hashPoint(glm::vec3 point) {
  const glm::vec3 grid = glm::round(point * 1e4f);
  return mixHash(mixHash(static_cast<int64_t>(grid.x), static_cast<int64_t>(grid.y)), static_cast<int64_t>(grid.z));
}

float layeredNoise(glm::vec2 point, glm::ivec2 period, int octaves, uint64_t seed) {
  float sum = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    const int frequency = 1 << octave;
    const float shift = 0.37f * static_cast<float>(octave + 1);  // Keeps the octaves' zero points from lining up.
    // The period grows with the frequency, so each octave still repeats after `period` in the
    // units of `point`.
    sum += gradientNoise(point * static_cast<float>(frequency) + shift, period * frequency, seed + octave) / frequency;
  }
  return glm::clamp(0.5f + sum, 0.0f, 1.0f);
}

CellSample cellNoise(glm::vec2 point, glm::ivec2 period, uint64_t seed) {
  float nearest = 9, second = 9;
  uint64_t owner = 0;
  for (int neighbour = 0; neighbour < 9; ++neighbour) {
    const glm::ivec2 cell = glm::ivec2(glm::floor(point)) + glm::ivec2(neighbour % 3 - 1, neighbour / 3 - 1);
    const uint64_t hash = hashCell(cell, period, seed);
    const glm::vec2 centre = glm::vec2(cell) + 0.15f + 0.7f * glm::vec2(chance(hash, 0), chance(hash, 1));
    const float distance = glm::distance(point, centre);
    // Must come before `nearest` changes, as a new nearest hands the old one down to `second`.
    // Distances 0.8, 0.5 and 0.6 end as 0.5 and 0.6, which makes 0.05 to the border.
    second = std::min(second, std::max(nearest, distance));
    if (distance < nearest) nearest = distance, owner = hash;
  }
  return {(second - nearest) / 2, owner};
}

}  // namespace kelvard::baking
