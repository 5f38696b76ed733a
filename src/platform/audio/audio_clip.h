#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/asset.h"

namespace kelvard {

/// A WAV file in memory. A stereo clip is always heard as it is, never from a place.
struct AudioClip {
  static constexpr std::string_view kFolder = "sounds", kExtension = ".wav";
  static Asset<AudioClip> load(const AssetSource& source);
  /// Takes whole-number samples of 8 to 32 bits and 32-bit reals; throws a `ContentError` that starts with `fileName`.
  static AudioClip decode(std::string_view bytes, const std::string& fileName);

  std::string name;  // the file's, without its folder
  float length = 0;  // seconds
  int sampleRate = 0;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
};

}  // namespace kelvard
