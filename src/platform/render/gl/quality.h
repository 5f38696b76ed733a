#pragma once

// What each of the six quality levels draws, from the lowest.

namespace kelvard::gl {

struct QualitySettings {
  int shadowMapSide;     // pixels; 0 draws no shadows
  float shadowDistance;  // metres
  int shadowTaps;
  int lights;  // point and spot lights at once
  int cloudOctaves;
  float grassShare;     // of the terrain's density
  float distanceScale;  // of draw, grass and tree distances
  float renderScale;    // of the screen's pixels that the world is drawn at; the interface always has them all
};

inline constexpr QualitySettings kQualityLevels[] = {
    {0, 0, 1, 1, 0, 0, 0.6f, 0.6f},         // Very Low
    {512, 30, 1, 2, 2, 0.3f, 0.75f, 0.8f},  // Low
    {1024, 40, 1, 3, 3, 0.5f, 0.9f, 1},     // Medium
    {1024, 60, 4, 4, 4, 0.75f, 1, 1},       // High
    {2048, 80, 4, 4, 4, 1, 1, 1},           // Very High
    {2048, 120, 4, 4, 5, 1, 1.25f, 1},      // Ultra
};

}  // namespace kelvard::gl
