#pragma once

// The arithmetic of magazines, apart from any scene.

namespace kelvard {

/// Fills the clip from the reserve, as far as the reserve goes. The reserve counts bullets, not magazines.
constexpr void reloadClip(int& bulletsLeft, int& reserve, int bulletsPerClip) {
  if (reserve <= 0) return;
  const int missing = bulletsPerClip - bulletsLeft;
  if (missing < reserve) {
    reserve -= missing;
    bulletsLeft = bulletsPerClip;
  } else {
    bulletsLeft += reserve;
    reserve = 0;
  }
}

/// A reload is worth starting: there is reserve and the clip is not full.
constexpr bool canReload(int bulletsLeft, int reserve, int bulletsPerClip) {
  return reserve >= 1 && bulletsLeft != bulletsPerClip;
}

}  // namespace kelvard
