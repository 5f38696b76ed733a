/*
 * Checks the decoding of WAV bytes and then what becomes of sounds that are played. Small files
 * are assembled in memory for the decoder, while generated sine tones serve the playing sources.
 * Those run either without a device, where just the playing state is watched, or through a
 * loopback device whose rendered samples are measured as loudness per ear and pitch. The cases
 * with a device compare such measurements before and after a change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/test_world.h"
#include "platform/audio/mixer.h"

namespace kelvard {
namespace {

using namespace std::string_literals;

// The lowest byte comes first: 8000, or 0x1F40, in four bytes gives 40 1F 00 00.
std::string littleEndian(size_t number, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(number >> (8 * i));
  return bytes;
}

std::string wav(int encoding, int channels, int bits, const std::string& data) {
  const std::string format = littleEndian(encoding, 2) + littleEndian(channels, 2) + littleEndian(8000, 4) +
                             littleEndian(0, 6) + littleEndian(bits, 2);
  // A LIST chunk of one byte, x, with its padding byte stands before the format, so the decoder
  // has to skip chunks it does not use and round odd lengths up. The s suffix keeps the zero
  // bytes, at which a plain literal would be cut off. \20 is octal for 16, the length of the
  // format chunk.
  return "RIFF\0\0\0\0WAVELIST\1\0\0\0x\0fmt \20\0\0\0"s + format + "data" + littleEndian(data.size(), 4) + data;
}

TEST(Wav, ReadsEverySampleSize) {
  for (const std::string& half :
       {wav(1, 1, 8, "\xc0"), wav(1, 1, 16, "\0\x40"s), wav(1, 1, 24, "\0\0\x40"s), wav(3, 1, 32, "\0\0\0\x3f"s)}) {
    // All four hold one half: 8-bit samples are unsigned around 128, so 0xc0 is (192 - 128) / 128,
    // and the last is the float 0.5. At 16 bits that is 16384, give or take rounding.
    EXPECT_NEAR(AudioClip::decode(half, "x.wav").samples.at(0), 16384, 1);
  }
}

TEST(Wav, RefusesDamagedAndForeignFilesByName) {
  const std::string whole = wav(1, 2, 16, "12345678");
  std::vector<std::string> files = {"\x89PNG and so forth", wav(2, 1, 4, "1234"), wav(1, 0, 16, "1234"),
                                    wav(1, 1, 0, "1234"), wav(1, 1, 16, "")};
  for (size_t size = 0; size < whole.size(); ++size) files.push_back(whole.substr(0, size));
  for (const std::string& file : files) {
    EXPECT_THAT([&] { AudioClip::decode(file, "bad.wav"); },
                testing::ThrowsMessage<ContentError>(testing::StartsWith("bad.wav: ")));
  }
}

/// One second long.
Asset<AudioClip> tone(float hertz) {
  AudioClip clip{.name = "tone", .length = 1, .sampleRate = 22050};
  for (int i = 0; i < clip.sampleRate; ++i)
    clip.samples.push_back(toInt(12000 * std::sin(2 * kPi * hertz * i / 22050)));
  return std::make_shared<AudioClip>(std::move(clip));
}

constexpr const char* kEarsAndSpeaker =
    "{Ears: {components: {AudioListener: {}}}, Speaker: {components: {AudioSource: {}}}}";

TEST(SilentSound, KeepsTimeWithoutADevice) {
  TestWorld world;
  world.build(kEarsAndSpeaker);
  AudioSource& source = world.get<AudioSource>("Speaker");
  source.pitch = 2;
  source.play(tone(440));
  // At pitch 2 the one-second tone lasts 0.5 s, so it still plays at 0.45 s and is over at 0.55 s.
  world.runFor(0.45);
  EXPECT_TRUE(source.isPlaying());
  world.runFor(0.1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(mixer().takePlayed("tone"));
  EXPECT_FALSE(mixer().takePlayed("tone"));

  source.loop = true;
  source.play();
  world.runFor(3);
  EXPECT_TRUE(source.isPlaying());
  source.object().setActive(false);
  EXPECT_FALSE(source.isPlaying());
}

class HeardSound : public testing::Test {
 protected:
  struct Heard {
    float left = 0, right = 0;  // mean amplitude
    float hertz = 0;
  };

  HeardSound() {
    world.build(kEarsAndSpeaker);
    source().loop = true;
  }
  AudioSource& source() { return world.get<AudioSource>("Speaker"); }

  /// A tenth of a second, once changes have settled.
  Heard listen() {
    world.runFrames(1);
    std::vector<int16_t> samples(LoopbackSoundDevice::kSampleRate / 10 * 2);
    // The second pass overwrites the first, so what is measured comes after the change has
    // settled.
    for (int pass = 0; pass < 2; ++pass) device->render(samples);
    Heard heard;
    for (size_t i = 2; i < samples.size(); i += 2) {
      heard.left += std::abs(samples[i]) * 2.0f / samples.size();
      heard.right += std::abs(samples[i + 1]) * 2.0f / samples.size();
      // Each rise of the left channel through zero is one wave, and one wave in a tenth of a
      // second is 10 Hz, which is also the finest step this can tell.
      if (samples[i - 2] < 0 && samples[i] >= 0) heard.hertz += 10;
    }
    return heard;
  }

  // Must stay above world, whose initialiser uses it: members are constructed in the order of
  // declaration.
  std::shared_ptr<LoopbackSoundDevice> device = openLoopbackSoundDevice();
  TestWorld world{{.devices = {.sound = device}}};
};

TEST_F(HeardSound, ComesFromItsSideAndFadesWithDistance) {
  source().play(tone(440));
  source().object().setPosition({5, 0, 0});
  const Heard near = listen();
  EXPECT_GT(near.right, 3 * near.left);
  world.object("Ears").setEulerAngles({0, 180, 0});
  source().object().setPosition({20, 0, 0});
  // The turned listener has the source on its left, and four times the distance leaves a quarter
  // of the level.
  EXPECT_NEAR(listen().left, near.right / 4, near.right / 40);
  source().object().setPosition({500, 0, 0});
  EXPECT_LT(listen().left, 2);
}

TEST_F(HeardSound, FollowsPitchVolumeAndFilter) {
  source().play(tone(100));
  const Heard plain = listen();
  AudioListener::setVolume(0.5f);
  EXPECT_NEAR(listen().left, plain.left / 2, plain.left / 40);
  source().pitch = 1.5f;
  EXPECT_NEAR(listen().hertz, 150, 10);
  source().highPassCutoff = 10000;
  // The volume is still halved, so this asks for less than a quarter of the level before the
  // filter.
  EXPECT_LT(listen().left, plain.left / 8);
}

TEST_F(HeardSound, ALoudSoundIsHeardAmongTooManyQuietOnes) {
  const Asset<AudioClip> quiet = tone(100);
  // Together these reach at most 0.3 of one tone at volume 1, so 1000 Hz prevails once the loud
  // tone is mixed at all.
  for (int i = 0; i < 100; ++i) source().playOneShot(quiet, 0.003f);
  listen();
  source().play(tone(1000));
  EXPECT_NEAR(listen().hertz, 1000, 10);
}

}  // namespace
}  // namespace kelvard
