/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. The reader checks the header and
 * the format while it is constructed, so the sample size, channel count and rate are known to be
 * in range before the data is looked up. What it cannot accept ends in a `ContentError` that names
 * the file.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "platform/content/node.h"
#include "platform/math/scalar.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

constexpr uint32_t kWholeSamples = 1, kRealSamples = 3, kExtensible = 0xfffe;
constexpr uint32_t kMaxSampleRate = 384000;

/// Little-endian; the caller has checked the length.
uint32_t numberAt(std::string_view bytes, size_t start, size_t size) {
  uint32_t number = 0;
  for (size_t i = 0; i < size; ++i) number |= uint32_t{static_cast<uint8_t>(bytes[start + i])} << (8 * i);
  return number;
}

// Refers to the bytes and the file name without copying them, so both must outlive it.
class WavReader {
 public:
  WavReader(std::string_view bytes, const std::string& fileName) : bytes_(bytes), fileName_(fileName) {
    if (bytes.size() < 12 || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE") fail("not a WAV file");
    readFormat(chunk("fmt "));
  }

  AudioClip read() const {
    const std::string_view data = chunk("data");
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
    const size_t frames = data.size() / (sampleSize_ * channels_);
    if (frames == 0) fail("it has no samples");
    AudioClip clip{.length = static_cast<float>(frames) / static_cast<float>(sampleRate_),
                   .sampleRate = static_cast<int>(sampleRate_),
                   .channels = static_cast<int>(channels_)};
    clip.samples.resize(frames * channels_);
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = sampleAt(data, i * sampleSize_);
    return clip;
  }

 private:
  [[noreturn]] void fail(const std::string& cause) const { throw ContentError(fileName_ + ": " + cause); }

  // Walks the chunks from the first one on; each is an id of 4 bytes, a size of 4 and then its
  // contents.
  std::string_view chunk(const std::string& id) const {
    for (size_t at = 12; at + 8 <= bytes_.size();) {
      const size_t size = numberAt(bytes_, at + 4, 4);
      // The loop condition has made sure of the 8 header bytes, so the subtraction cannot wrap
      // around.
      if (size > bytes_.size() - at - 8) fail("the file is cut short");
      if (bytes_.substr(at, 4) == id) return bytes_.substr(at + 8, size);
      // Contents of odd size are followed by a padding byte: a chunk at 12 with 5 bytes puts the
      // next one at 26.
      at += 8 + size + size % 2;
    }
    fail("it has no '" + id + "' chunk");
  }

  void readFormat(std::string_view format) {
    if (format.size() < 16) fail("its format chunk is too short");
    encoding_ = numberAt(format, 0, 2);
    // An extensible format keeps its actual encoding in the first two bytes of the sub-format,
    // which starts at 24.
    if (encoding_ == kExtensible && format.size() >= 26) encoding_ = numberAt(format, 24, 2);
    channels_ = numberAt(format, 2, 2);
    sampleRate_ = numberAt(format, 4, 4);
    const uint32_t bits = numberAt(format, 14, 2);
    sampleSize_ = bits / 8;
    const bool whole = encoding_ == kWholeSamples && bits % 8 == 0 && bits >= 8 && bits <= 32;
    if (!whole && !(encoding_ == kRealSamples && bits == 32)) fail("its samples are compressed or of an odd size");
    if (channels_ != 1 && channels_ != 2) fail("it is neither mono nor stereo");
    if (sampleRate_ == 0 || sampleRate_ > kMaxSampleRate) fail("its sample rate is out of range");
  }

  int16_t sampleAt(std::string_view data, size_t at) const {
    const uint32_t raw = numberAt(data, at, sampleSize_);
    if (encoding_ == kRealSamples) {
      // Reals may lie beyond full scale, so 1.5 becomes 32767 instead of wrapping to a negative
      // sample.
      return static_cast<int16_t>(std::clamp(toInt(std::bit_cast<float>(raw) * 32767.0), -32768, 32767));
    }
    // Silence is 128 here: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (sampleSize_ == 1) return static_cast<int16_t>((static_cast<int>(raw) - 128) * 256);  // these have no sign
    // Keeps the upper 16 bits, which hold the sign: the 24-bit 0x800000 becomes 0x8000, which is
    // -32768.
    return static_cast<int16_t>(raw >> (8 * (sampleSize_ - 2)));
  }

  std::string_view bytes_;
  const std::string& fileName_;
  uint32_t encoding_ = 0, channels_ = 0, sampleRate_ = 0;
  size_t sampleSize_ = 0;
};

}  // namespace

AudioClip AudioClip::decode(std::string_view bytes, const std::string& fileName) {
  return WavReader(bytes, fileName).read();
}

Asset<AudioClip> AudioClip::load(const AssetSource& source) {
  const std::optional<std::string> bytes = readFile(source.file);
  if (!bytes) throw ContentError(source.file.string() + ": cannot be read");
  auto clip = std::make_shared<AudioClip>(decode(*bytes, source.file.string()));
  clip->name = source.file.stem().string();
  return clip;
}

}  // namespace kelvard
