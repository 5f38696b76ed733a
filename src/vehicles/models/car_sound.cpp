/*
 * Gives a car its looping audio sources, then sets their volume and pitch from the car's state.
 * makeSounds has to run first, because the mixing methods use the sources that exist and skip the
 * missing ones. A loop is made at volume 0 and without a call to play; the method that mixes it
 * starts it. EngineLayers::at is plain arithmetic from engine speed to layer volumes, which
 * engineSounds splits between on-throttle and off-throttle loops. One-shot sounds go through
 * playOnce, which schedules the removal of its own source.
 */
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/network/vehicle_behaviour.h"

// The car's sounds: the engine mixed from its loops by engine speed and throttle, the reversing alarm, the wind and
// the brakes. Each plays from a source of its own under one holder.

namespace kelvard {

Ref<AudioSource> CarController::makeSource(const char* name, const Asset<AudioClip>& clip, float minDistance,
                                           float maxDistance, bool loop) {
  // Beside the car's own sounds, which its vehicle quietens while nobody drives it.
  if (!allAudioSources) {
    // A car without a vehicle, or whose vehicle has no holder, hangs its sources from its own
    // object.
    const Ref<SceneObject> holder =
        vehicleBehaviour && vehicleBehaviour->audioHolder ? vehicleBehaviour->audioHolder : Ref<SceneObject>(&object());
    allAudioSources = createObject("All Audio Sources", holder);
  }
  const Ref<SceneObject> holder = createObject(name, allAudioSources);
  return holder->add<AudioSource>([&](AudioSource& source) {
    source.clip = clip;
    source.loop = loop;
    source.volume = 0;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
  });
}

Ref<AudioSource> CarController::playOnce(const char* name, const Asset<AudioClip>& clip, float volume,
                                         float minDistance, float maxDistance) {
  // Without a clip the result is an empty reference, so a caller has to test it before use.
  if (!clip) return {};
  const Ref<AudioSource> source = makeSource(name, clip, minDistance, maxDistance, false);
  source->volume = volume;
  source->play();
  // The object outlasts its clip by a tenth of a second: a 2 s clip goes after 2.1 s, so the
  // returned reference must not be kept for later.
  destroy(source->object(), clip->length + 0.1f);
  return source;
}

void CarController::makeSounds() {
  // The engine's loops, each made from its clip where the car names no source of its own.
  const auto loop = [&](Ref<AudioSource>& source, const char* name, const Asset<AudioClip>& clip) {
    if (!source && clip) source = makeSource(name, clip, 5, 80, true);
  };
  const auto offTwin = [&](Ref<AudioSource>& source, const char* name, const Asset<AudioClip>& clip,
                           const Ref<AudioSource>& on) {
    // An off-throttle loop needs its own clip, or else leave to borrow the on-throttle one.
    // Borrowing reads the other source's clip, so the on-throttle loop has to be made first.
    if (!clip && (!autoCreateEngineOffSounds || !on)) return;
    loop(source, name, clip ? clip : on->clip);
  };
  if (audioType != AudioType::Off) {
    loop(engineSoundHigh, "Engine High", engineClipHigh);
    offTwin(engineSoundHighOff, "Engine High Off", engineClipHighOff, engineSoundHigh);
    if (audioType != AudioType::OneSource) {
      loop(engineSoundLow, "Engine Low", engineClipLow);
      offTwin(engineSoundLowOff, "Engine Low Off", engineClipLowOff, engineSoundLow);
    }
    if (audioType == AudioType::ThreeSource) {
      loop(engineSoundMed, "Engine Medium", engineClipMed);
      offTwin(engineSoundMedOff, "Engine Medium Off", engineClipMedOff, engineSoundMed);
    }
    loop(engineSoundIdle, "Engine Idle", engineClipIdle);
  }
  if (!reversingSound && settings.reversingClip)
    reversingSound = makeSource("Reversing", settings.reversingClip, 1, 10, true);
  if (!windSound && settings.windClip) windSound = makeSource("Wind", settings.windClip, 1, 10, true);
}

// maxRpm is a divisor and must be above 0. With 8000 and a volume of 1, 2000 rpm gives low 0.5,
// medium 0.25 and high 0; 6000 rpm gives low 0.4375, medium 0.625 and high 0.5.
EngineLayers EngineLayers::at(float rpm, float maxRpm, float volume) {
  const float t = rpm / maxRpm;
  const auto mix = [](float from, float to, float by) { return lerp(from, to, clamp01(by)); };
  EngineLayers layers;
  if (rpm < maxRpm / 2) {
    const float h = rpm / (maxRpm / 2);
    layers.low = mix(0, 1, h);
    // Starting below 0 delays this layer: it stays silent until h passes a third.
    layers.medium = mix(-0.5f, 1, h);
  } else {
    layers.low = mix(1, 0.25f, t);
    layers.medium = mix(1, 0.5f, t);
  }
  layers.high = mix(-1, 1, t);
  // Clamping comes before scaling, so a layer still below 0 turns into silence instead of a
  // negative volume.
  layers.low = clamp01(layers.low) * volume;
  layers.medium = clamp01(layers.medium) * volume;
  layers.high = clamp01(layers.high) * volume;
  return layers;
}

void CarController::engineSounds() {
  if (audioType == AudioType::Off) return;
  const float t = engineRPM / maxEngineRPM;
  const float gas = clamp01(_gasInput);
  const float pitch = lerp(minEngineSoundPitch, maxEngineSoundPitch, clamp01(t));
  const EngineLayers layers = EngineLayers::at(engineRPM, maxEngineRPM, maxEngineSoundVolume);
  const float full = maxEngineSoundVolume;
  // A stopped engine is silent: its loops stop rather than play on at no pitch.
  const auto sound = [&](const Ref<AudioSource>& source, float volume) {
    if (!source) return;
    source->volume = volume;
    source->pitch = pitch;
    if (!engineRunning) {
      if (source->isPlaying()) source->stop();
      return;
    }
    if (!source->isPlaying()) source->play();
  };
  switch (audioType) {
    case AudioType::OneSource:
      sound(engineSoundHigh, gas * full);
      sound(engineSoundHighOff, (1 - gas) * full);
      break;
    case AudioType::ThreeSource:
      // Each pair shares its layer's volume by throttle: a layer at 0.4 with gas 0.75 plays 0.3 on
      // and 0.1 off.
      sound(engineSoundMed, layers.medium * gas);
      sound(engineSoundMedOff, layers.medium * (1 - gas));
      [[fallthrough]];
    case AudioType::TwoSource:
      sound(engineSoundHigh, layers.high * gas);
      sound(engineSoundLow, layers.low * gas);
      sound(engineSoundHighOff, layers.high * (1 - gas));
      sound(engineSoundLowOff, layers.low * (1 - gas));
      break;
    case AudioType::Off: break;
  }
  // The idle loop fades as the engine speeds up: at a quarter of maxEngineRPM it keeps three
  // quarters of its volume.
  sound(engineSoundIdle, lerp(engineRunning ? idleEngineSoundVolume : 0, 0, clamp01(t)));
}

void CarController::reversingAlarm() {
  if (!reversingSound) return;
  const bool reversing = direction == -1 && engineRunning;
  reversingSound->volume = reversing ? 1 : 0;
  if (reversing && !reversingSound->isPlaying()) reversingSound->play();
  if (!reversing && reversingSound->isPlaying()) reversingSound->stop();
}

void CarController::audio() {
  if (windSound) {
    windSound->volume = clamp01(speed / 300) * settings.maxWindSoundVolume;
    windSound->pitch = crashPick_.range(0.9f, 1.0f);
    // Nothing here stops the wind again; at a standstill it plays on at volume 0.
    if (windSound->volume > 0 && !windSound->isPlaying()) windSound->play();
  }
  if (brakeSound) {
    if (drivesHere()) {
      const float front =
          FrontLeftWheelCollider && FrontRightWheelCollider
              ? FrontLeftWheelCollider->wheelCollider->brakeTorque + FrontRightWheelCollider->wheelCollider->brakeTorque
              : 0;
      const float rpm = FrontLeftWheelCollider ? FrontLeftWheelCollider->wheelCollider->rpm() : 0;
      // Full volume needs full brakeTorque on both front wheels and 50 rpm on the left one. Half
      // the torque at 25 rpm gives 0.5 * 0.5, a quarter of the maximum.
      brakeSound->volume = direction == 1 ? settings.maxBrakeSoundVolume *
                                                clamp01(clamp01(front / (2 * brakeTorque)) * clamp01(rpm / 50))
                                          : 0;
    } else {
      brakeSound->volume = brakeSoundVolume;
    }
    if (brakeSound->volume > 0.01f && !brakeSound->isPlaying()) brakeSound->play();
  }
}
}  // namespace kelvard
