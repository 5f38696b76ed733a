/*
 * Reads the look sensitivity, quality level, fog, shadows and volume from the preference store,
 * puts them in force and writes changes back. Settings applies the stored values when it wakes, on
 * its first frame and after scene loads. Setting, the menu panel, reads the same store through the
 * static functions of Settings and passes sensitivity, fog and shadow changes on to
 * Settings::instance, while its quality steps share one helper with it. SettingsModifier turns
 * pointer events into calls on that instance. Volume runs apart: AudioSetting writes the shared
 * AudioManager::volume, which AudioManager keeps pushing to the listener.
 */
#include "core/settings/settings.h"

#include "core/controls/touch_layout.h"

#include <algorithm>

#include "core/services/scene_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/audio/audio_source.h"
#include "platform/render/environment.h"
#include "platform/render/screen.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "player/match_context.h"

namespace kelvard {
namespace keys = settings_keys;
namespace {

// Bounds for values read from the store as well as for new ones, so a stored number outside them
// is pulled back on reading.
constexpr float kLowestSensitivity = 0.1f, kHighestSensitivity = 10;

bool inLogin() { return scenes().current() == scene_names::Login; }

void showQualityInMatch() {
  if (IngameInterface::instance && IngameInterface::instance->QualityLevel) {
    IngameInterface::instance->QualityLevel->setPlainText(graphics().qualityName());
  }
}

// Shows the name of the level the engine has in force, so it must run after the level was set.
void showQualityOnPanel() {
  const Ref<Setting> panel = Setting::Instance();
  if (panel && panel->qualityText) panel->qualityText->setPlainText(graphics().qualityName());
}

/// Sets the level and stores it; 0 is a level like any other.
void setQuality(int level) {
  // The level may lie one step past either end. Reading it back from the engine stores what the
  // engine made of it, not what was asked for.
  graphics().setQualityLevel(level);
  preferences().setInt(keys::Quality, graphics().qualityLevel());
}

}  // namespace

float Settings::storedSensitivity() {
  const float stored = preferences().getFloat(keys::Sensitivity);
  // The zero test must come before the clamp, which would turn 0 into 0.1. So 0 gives 2.5, 0.04
  // gives 0.1 and 25 gives 10.
  return stored == 0 ? kDefaultSensitivity : std::clamp(stored, kLowestSensitivity, kHighestSensitivity);
}

int Settings::storedQuality() {
  const PreferenceStore& store = preferences();
  return store.hasKey(keys::Quality) ? store.getInt(keys::Quality) : kDefaultQuality;
}

// On unless switched off: a missing key reads as on, a stored 1 as on, and another number, such as
// the 0 that SetFog writes, as off.
bool Settings::storedFog() { return !preferences().hasKey(keys::Fog) || preferences().getInt(keys::Fog) == 1; }

bool Settings::storedShadows() {
  return !preferences().hasKey(keys::Shadows) || preferences().getInt(keys::Shadows) == 1;
}

void Settings::describe(Type<Settings>& type) {
  type.field("OriginalSensitivity", &Settings::OriginalSensitivity)
      .field("IsInGame", &Settings::IsInGame)
      .field("Sensitivity", &Settings::Sensitivity)
      .field("style", &Settings::style);
  type.method("OnStart", &Settings::OnStart)
      .method("ApplyFeedback", &Settings::ApplyFeedback)
      .method("SetNextQualityLevel", &Settings::SetNextQualityLevel)
      .method("SetPreviousQualityLevel", &Settings::SetPreviousQualityLevel)
      .method("UpdateSensitivity", &Settings::UpdateSensitivity)
      .method("UpdateKeyboardStyle", &Settings::UpdateKeyboardStyle)
      .method("SetFog", &Settings::SetFog)
      .method("SetShadows", &Settings::SetShadows);
}

void Settings::onWake() {
  instance = this;
  // The menu at launch stands before a live scene too, so the stored look is in force from the start.
  graphics().setQualityLevel(storedQuality());
  graphics().shadows = storedShadows();
  // The callback serves later loads; the applyFog call after it serves the scene that is already
  // up.
  scenes().onLoaded(*this, [this](const std::string&) {
    applyFog();
    OnStart();
  });
  applyFog();
}

// Runs on the first frame and after scene loads. It sets both sensitivity fields from the store,
// so a temporary change to `Sensitivity` does not outlast a load.
void Settings::OnStart() {
  Sensitivity = OriginalSensitivity = storedSensitivity();
  setLookSensitivity(Sensitivity);
  // In the login scene only the sensitivity is taken; the match slider and the quality level are
  // left alone.
  if (inLogin()) return;
  // With a sensitivity stored and IsInGame false, the match slider keeps its own value. With none
  // stored it is moved to the default, 2.5.
  if ((IsInGame || preferences().getFloat(keys::Sensitivity) == 0) && IngameInterface::instance &&
      IngameInterface::instance->Sensitivity) {
    IngameInterface::instance->Sensitivity->setValue(Sensitivity);
  }
  graphics().setQualityLevel(storedQuality());
  ApplyFeedback();
}

void Settings::ApplyFeedback() {
  if (inLogin() || !RoomMultiplayerMenu::instance) return;
  showQualityInMatch();
}

void Settings::stepQuality(int step) {
  setQuality(graphics().qualityLevel() + step);
  if (step > 0 || IsInGame) showQualityInMatch();
  // The panel may be open while the step comes from elsewhere, such as a SettingsModifier, so its
  // text is refreshed here too.
  showQualityOnPanel();
}

// Writes both fields, so a temporary value in `Sensitivity` gives way to the new choice. A call
// with 12 applies and stores 10.
void Settings::UpdateSensitivity(float sens) {
  Sensitivity = OriginalSensitivity = std::clamp(sens, kLowestSensitivity, kHighestSensitivity);
  setLookSensitivity(Sensitivity);
  preferences().setFloat(keys::Sensitivity, Sensitivity);
}

void Settings::SetFog(bool on) {
  // Must come before applyFog, which takes its answer from the store and would otherwise apply the
  // old choice.
  preferences().setInt(keys::Fog, on ? 1 : 0);
  applyFog();
}

void Settings::SetShadows(bool on) {
  preferences().setInt(keys::Shadows, on ? 1 : 0);
  graphics().shadows = on;
}

void Settings::applyFog() const { atmosphere().fog.enabled = storedFog(); }

void Setting::describe(Type<Setting>& type) {
  type.field("senseSlider", &Setting::senseSlider)
      .field("qualityText", &Setting::qualityText)
      .field("fogToggle", &Setting::fogToggle)
      .field("shadowsToggle", &Setting::shadowsToggle)
      .field("ReturnTo", &Setting::ReturnTo)
      .field("Closes", &Setting::Closes)
      .field("touchEditor", &Setting::touchEditor)
      .field("OriginalSensitivity", &Setting::OriginalSensitivity)
      .field("IsInGame", &Setting::IsInGame)
      .field("Sensitivity", &Setting::Sensitivity)
      .field("style", &Setting::style);
  type.method("OnStart", &Setting::OnStart)
      .method("ApplyFeedback", &Setting::ApplyFeedback)
      .method("SetNextQualityLevel", &Setting::SetNextQualityLevel)
      .method("SetPreviousQualityLevel", &Setting::SetPreviousQualityLevel)
      .method("UpdateSensitivity", &Setting::UpdateSensitivity)
      .method("UpdateKeyboardStyle", &Setting::UpdateKeyboardStyle)
      .method("SetFog", &Setting::SetFog)
      .method("SetShadows", &Setting::SetShadows)
      .method("Close", &Setting::Close)
      .method("EditTouchControls", &Setting::EditTouchControls);
}

void Setting::Close() {
  (Closes ? *Closes : object()).setActive(false);
  // Comes back into view only if one was set; otherwise closing just hides the panel.
  if (ReturnTo) ReturnTo->setActive(true);
}

void Setting::EditTouchControls() {
  if (!touchEditor) return;
  // The editor's object is switched on before its handler is told to enter edit mode.
  touchEditor->setActive(true);
  if (const Ref<EditControlsHandler> editor = touchEditor->get<EditControlsHandler>()) editor->EditMode(true);
}

// Runs each time the panel is enabled, so the controls pick up changes made while it was hidden.
// Each control is optional and skipped when absent.
void Setting::OnStart() {
  Sensitivity = OriginalSensitivity = Settings::storedSensitivity();
  if (senseSlider) senseSlider->setValue(Sensitivity);
  graphics().setQualityLevel(Settings::storedQuality());
  if (qualityText) qualityText->setPlainText(graphics().qualityName());
  if (fogToggle) fogToggle->setOn(Settings::storedFog());
  if (shadowsToggle) shadowsToggle->setOn(Settings::storedShadows());
}

void Setting::ApplyFeedback() {
  if (qualityText) qualityText->setPlainText(graphics().qualityName());
}

// Goes to setQuality directly, so it works without a Settings instance; only this panel's text is
// refreshed.
void Setting::SetNextQualityLevel() {
  setQuality(graphics().qualityLevel() + 1);
  ApplyFeedback();
}

void Setting::SetPreviousQualityLevel() {
  setQuality(graphics().qualityLevel() - 1);
  ApplyFeedback();
}

void Setting::UpdateSensitivity(float sens) {
  // Settings clamps, stores and applies the value; this panel's own fields then keep their old
  // numbers until OnStart next reads the store.
  if (Settings::instance) return Settings::instance->UpdateSensitivity(sens);
  Sensitivity = OriginalSensitivity = std::clamp(sens, kLowestSensitivity, kHighestSensitivity);
  preferences().setFloat(keys::Sensitivity, Sensitivity);
}

void Setting::SetFog(bool on) {
  if (Settings::instance) Settings::instance->SetFog(on);
}

void Setting::SetShadows(bool on) {
  if (Settings::instance) Settings::instance->SetShadows(on);
}

void SettingsModifier::describe(Type<SettingsModifier>& type) { type.field("type", &SettingsModifier::type); }

// The two layout cases only set the style on the live Settings; nothing here writes it to the
// preferences.
void SettingsModifier::onPointerClick(const PointerEvent&) {
  if (!Settings::instance) return;
  Settings& settings = **Settings::instance;
  switch (type) {
    case SettingsModifierType::PrevQual: return settings.SetPreviousQualityLevel();
    case SettingsModifierType::NextQual: return settings.SetNextQualityLevel();
    case SettingsModifierType::SetSensitivity: return takeSlider();
    case SettingsModifierType::SetStyleWASD: settings.style = KeyboardStyle::wasd; return;
    case SettingsModifierType::SetStyleZQSD: settings.style = KeyboardStyle::zqsd; return;
  }
}

void SettingsModifier::takeSlider() {
  // Pointer up, enter and exit call this whatever the widget's type, so the type is tested here. A
  // quality button passing through stops at this line.
  if (type != SettingsModifierType::SetSensitivity || !Settings::instance) return;
  if (const Ref<Slider> slider = object().get<Slider>()) Settings::instance->UpdateSensitivity(slider->value());
}

void AudioManager::onFirstFrame() {
  PreferenceStore& store = preferences();
  // Tests for the key, not for zero, so a stored volume of 0 stays silent on the next run. Without
  // a key, `volume` keeps its initial 1.
  if (!store.hasKey(settings_keys::Volume)) {
    store.setFloat(settings_keys::Volume, 1);
  } else {
    volume = store.getFloat(settings_keys::Volume);
  }
}

// Repeated every physics step, so a listener volume set elsewhere lasts only until the next step.
void AudioManager::onPhysicsStep() { AudioListener::setVolume(volume); }

void AudioSetting::describe(Type<AudioSetting>& type) {
  type.state("slider", &AudioSetting::slider);
  type.method("SetVolume", &AudioSetting::SetVolume);
}

void AudioSetting::onWake() { slider = object().get<Slider>(); }

void AudioSetting::onEnable() {
  if (slider) slider->setValue(AudioListener::volume());
}

void AudioSetting::SetVolume() {
  // The shared value must change along with the listener, or the next physics step would bring the
  // old volume back. Setting the listener here as well makes the change heard without waiting for
  // that step.
  AudioManager::volume = slider->value();
  preferences().setFloat(settings_keys::Volume, AudioManager::volume);
  AudioListener::setVolume(AudioManager::volume);
}

}  // namespace kelvard
