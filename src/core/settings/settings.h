#pragma once

#include <string_view>

#include "core/services/singleton.h"
#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

enum class KeyboardStyle { wasd, zqsd };
template <>
inline constexpr int kNamedValues<KeyboardStyle> = 2;

/// The player's settings' preference keys.
namespace settings_keys {
inline constexpr std::string_view Sensitivity = "sensitivity";
inline constexpr std::string_view Quality = "quality";
inline constexpr std::string_view Volume = "Volume";
inline constexpr std::string_view Fog = "fog";
inline constexpr std::string_view Shadows = "shadows";
}  // namespace settings_keys

/// The look sensitivity, quality level, fog and shadows in force; it lives with the game data for the whole run and
/// applies them again at every scene load.
class Settings final : public Component {
 public:
  static inline Static<Ref<Settings>> instance;
  static constexpr float kDefaultSensitivity = 2.5f;
  static constexpr int kDefaultQuality = 3;

  /// The player's choice; `Sensitivity` is what is in force, which aiming and vehicles change for a while.
  float OriginalSensitivity = kDefaultSensitivity;
  bool IsInGame = false;
  float Sensitivity = kDefaultSensitivity;
  KeyboardStyle style = KeyboardStyle::wasd;

  void OnStart();
  void ApplyFeedback();
  void SetNextQualityLevel() { stepQuality(+1); }
  void SetPreviousQualityLevel() { stepQuality(-1); }
  /// Clamped to 0.1 .. 10, and stored.
  void UpdateSensitivity(float sens);
  void UpdateKeyboardStyle(int s) { style = static_cast<KeyboardStyle>(std::clamp(s, 0, 1)); }
  void SetFog(bool on);
  void SetShadows(bool on);

  /// The stored one, or the default: a stored 0 counts as missing.
  static float storedSensitivity();
  /// The stored level; only a missing one is the default.
  static int storedQuality();
  static bool storedFog();
  static bool storedShadows();

  static void describe(Type<Settings>& type);

 private:
  void onWake() override;
  void onFirstFrame() override { OnStart(); }
  void stepQuality(int step);
  void applyFog() const;
};

/// The settings panel of a menu. Its controls show what is in force and change it at once.
class Setting final : public Singleton<Setting> {
 public:
  Ref<Slider> senseSlider;
  Ref<Text> qualityText;
  Ref<Toggle> fogToggle, shadowsToggle;
  float OriginalSensitivity = Settings::kDefaultSensitivity;
  bool IsInGame = false;
  float Sensitivity = Settings::kDefaultSensitivity;
  KeyboardStyle style = KeyboardStyle::wasd;

  void OnStart();
  void ApplyFeedback();
  void SetNextQualityLevel();
  void SetPreviousQualityLevel();
  void UpdateSensitivity(float sens);
  void UpdateKeyboardStyle(int s) { style = static_cast<KeyboardStyle>(std::clamp(s, 0, 1)); }
  /// For the toggles.
  void SetFog(bool on);
  void SetShadows(bool on);
  /// Hides the panel (or `Closes`, which holds it) and shows what it stood in for.
  void Close();
  Ref<SceneObject> ReturnTo, Closes;
  /// The touch layout editor that `EditTouchControls` opens.
  Ref<SceneObject> touchEditor;
  void EditTouchControls();

  static void describe(Type<Setting>& type);

 private:
  void onEnable() override { OnStart(); }
};

enum class SettingsModifierType { PrevQual, NextQual, SetSensitivity, SetStyleWASD, SetStyleZQSD };
template <>
inline constexpr int kNamedValues<SettingsModifierType> = 5;

/// Turns presses on a settings widget into a change: a quality step, the sensitivity of its slider, a key layout.
class SettingsModifier final : public Component, public PointerListener {
 public:
  SettingsModifierType type = SettingsModifierType::PrevQual;

  static void describe(Type<SettingsModifier>& type);

 private:
  void onPointerClick(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override { takeSlider(); }
  void onPointerEnter(const PointerEvent&) override { takeSlider(); }
  void onPointerExit(const PointerEvent&) override { takeSlider(); }
  void takeSlider();
};

/// Keeps the master volume in force.
class AudioManager final : public Component {
 public:
  static inline Static<float> volume{1.0f};

  static void describe(Type<AudioManager>&) {}

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;
};

/// The master volume's slider.
class AudioSetting final : public Component {
 public:
  Ref<Slider> slider;

  void SetVolume();

  static void describe(Type<AudioSetting>& type);

 private:
  void onWake() override;
  void onEnable() override;
};

}  // namespace kelvard
