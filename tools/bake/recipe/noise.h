#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

// All chance in the baker comes from these hashes, so a recipe gives the same bytes on every run.
namespace kelvard::baking {

inline uint64_t mixHash(uint64_t a, uint64_t b) {
  uint64_t x = a * 0x9e3779b97f4a7c15 + b + 0x632be59bd9b4e019;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9;
  x = (x ^ (x >> 27)) * 0x94d049bb133111eb;
  return x ^ (x >> 31);
}

uint64_t hashText(std::string_view text);

/// The same for points within a tenth of a millimetre's grid cell.
uint64_t hashPoint(glm::vec3 point);

/// In 0..1.
inline float chance(uint64_t seed, uint64_t draw) { return static_cast<float>(mixHash(seed, draw) >> 40) / (1 << 24); }

/// Smooth noise in 0..1 with one bump per unit, and finer ones for each further octave. It repeats after `period`.
float layeredNoise(glm::vec2 point, glm::ivec2 period, int octaves, uint64_t seed);

struct CellSample {
  float toBorder;  ///< In cell widths.
  uint64_t cell;
};

/// Irregular cells, one per unit square, that repeat after `period`.
CellSample cellNoise(glm::vec2 point, glm::ivec2 period, uint64_t seed);

}  // namespace kelvard::baking
