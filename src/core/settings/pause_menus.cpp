/*
 * Applies a map's options to the engine and remembers them in the preference store. On the first
 * frame a component fills its widgets from the stored values, or from defaults, and then calls its
 * own change handlers, which apply what the widgets show and write it back. The options panels and
 * the sky component share one fog key, so they read and overwrite the same choice. Separately, a
 * per-frame pass switches renderers on and off by what the main camera sees, and a short sequence
 * shows one random object.
 */
#include "core/settings/pause_menus.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/screen.h"
#include "platform/render/terrain.h"
#include "platform/scene/clock.h"
#include "platform/scene/objects.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace keys = map_option_keys;
namespace {

constexpr int kOptionsFrameRate = 300;
constexpr float kShadowDistance = 40;  // metres, while the map's shadows are on

/// Sets the toggle from a stored "on" or "off" text; any other text leaves it. Says whether it was set.
bool setFromStored(const Ref<Toggle>& toggle, std::string_view stored, std::string_view on, std::string_view off) {
  // A widget that the scene left out, or a text of another spelling, ends here. The caller then
  // skips its change handler, so nothing is applied and the stored text stays as it was.
  if (!toggle || (stored != on && stored != off)) return false;
  toggle->setOn(stored == on);
  return true;
}

std::string storedText(std::string_view key, bool byDefault, std::string_view on, std::string_view off) {
  return preferences().getString(key, byDefault ? on : off);
}

void storeFog(bool on) { preferences().setString(keys::Fog, on ? keys::FogOn : keys::FogOff); }

}  // namespace

void applyMapFog(bool on, float density, std::string_view color, bool squared) {
  Fog& fog = atmosphere().fog;
  fog.enabled = on;
  // Switching off changes the switch alone; colour, density and mode keep their last values.
  if (!on) return;
  // A colour text that does not parse leaves the present colour, while density and mode still
  // change.
  if (const std::optional<Color> parsed = Color::parse(color)) fog.color = *parsed;
  fog.density = density;
  fog.mode = squared ? Fog::Mode::ExponentialSquared : Fog::Mode::Exponential;
}

// The options panel

void PauseMenuSdk::describe(Type<PauseMenuSdk>& type) {
  type.field("PanelOptions", &PauseMenuSdk::PanelOptions)
      .field("fogTrue", &PauseMenuSdk::fogTrue)
      .field("audioslider", &PauseMenuSdk::audioslider)
      .field("mousesenseslider", &PauseMenuSdk::mousesenseslider)
      .field("dropdownquality", &PauseMenuSdk::dropdownquality)
      .field("shadowstoggle", &PauseMenuSdk::shadowstoggle)
      .field("fogtoggle", &PauseMenuSdk::fogtoggle)
      .field("postProcessing", &PauseMenuSdk::postProcessing);
  type.method("FogChangedboolean", &PauseMenuSdk::FogChangedboolean)
      .method("ShadowsChangedboolean", &PauseMenuSdk::ShadowsChangedboolean)
      .method("mousesenschanged", &PauseMenuSdk::mousesenschanged)
      .method("DropDownChange", &PauseMenuSdk::DropDownChange)
      .method("ChangeVolume", &PauseMenuSdk::ChangeVolume)
      .method("Save", &PauseMenuSdk::Save)
      .method("Load", &PauseMenuSdk::Load);
}

// The plain panel flips the switch and leaves the fog's look to the scene. The full panel
// overrides this to set colour, density and mode too, so `FogChangedboolean` serves both panels
// unchanged.
void PauseMenuSdk::applyFog(bool on) const { atmosphere().fog.enabled = on; }

void PauseMenuSdk::FogChangedboolean() {
  if (!fogtoggle) return;
  applyFog(fogtoggle->isOn());
  storeFog(fogtoggle->isOn());
}

void PauseMenuSdk::ShadowsChangedboolean() {
  if (!shadowstoggle) return;
  const bool on = shadowstoggle->isOn();
  graphics().shadows = on;
  // Written when shadows go on and left alone when they go off, as it has no effect without
  // shadows.
  if (on) graphics().shadowDistance = kShadowDistance;
  preferences().setString(keys::Shadows, on ? keys::ShadowsOn : keys::ShadowsOff);
}

void PauseMenuSdk::mousesenschanged() {
  if (mousesenseslider) preferences().setFloat(keys::Sensitivity, mousesenseslider->value());
}

void PauseMenuSdk::DropDownChange() {
  if (!dropdownquality) return;
  // The dropdown's value is passed on as the quality level itself, so its entries must stand in
  // the same order as the engine's levels.
  graphics().setQualityLevel(dropdownquality->value());
  preferences().setInt(keys::Quality, dropdownquality->value());
}

void PauseMenuSdk::ChangeVolume() {
  if (!audioslider) return;
  // This sets the listener and not a single source, so the slider reaches more than the music that
  // its key is named for.
  AudioListener::setVolume(audioslider->value());
  Save();
}

void PauseMenuSdk::Save() {
  if (audioslider) preferences().setFloat(keys::MusicVolume, audioslider->value());
}

void PauseMenuSdk::Load() {
  if (audioslider) audioslider->setValue(preferences().getFloat(keys::MusicVolume, 1));
}

// Each step sets the widget first and then calls the handler, because the handler takes its value
// from the widget. The other way round, the widget's old value would be stored over the saved one.
// A step whose widget is missing is skipped, and its saved value stays.
void PauseMenuSdk::loadShared(bool shadowsByDefault) {
  const std::string fog = storedText(keys::Fog, fogTrue, keys::FogOn, keys::FogOff);
  if (setFromStored(fogtoggle, fog, keys::FogOn, keys::FogOff)) FogChangedboolean();
  if (mousesenseslider) {
    mousesenseslider->setValue(preferences().getFloat(keys::Sensitivity, 1));
    mousesenschanged();
  }
  if (dropdownquality) {
    dropdownquality->setValue(preferences().getInt(keys::Quality, 3));
    DropDownChange();
  }
  // Needs no slider, unlike the steps above: once a panel has started, the volume key exists
  // whichever widgets the scene has.
  if (!preferences().hasKey(keys::MusicVolume)) preferences().setFloat(keys::MusicVolume, 1);
  Load();
  // Comes after the quality step, so that the shadow switch and distance set here stand even if a
  // quality level brings its own.
  const std::string shadows = storedText(keys::Shadows, shadowsByDefault, keys::ShadowsOn, keys::ShadowsOff);
  if (setFromStored(shadowstoggle, shadows, keys::ShadowsOn, keys::ShadowsOff)) ShadowsChangedboolean();
}

void PauseMenuSdkNew::describe(Type<PauseMenuSdkNew>& type) {
  // Takes in the shared panel's description, so only what this panel adds is listed below.
  type.base<PauseMenuSdk>();
  type.field("fogSDensity", &PauseMenuSdkNew::fogSDensity)
      .field("fogCollors", &PauseMenuSdkNew::fogCollors)
      .field("isSquared", &PauseMenuSdkNew::isSquared)
      .field("shadowTrue", &PauseMenuSdkNew::shadowTrue)
      .field("grassSlider", &PauseMenuSdkNew::grassSlider)
      .field("grassTxt", &PauseMenuSdkNew::grassTxt)
      .field("treeSlider", &PauseMenuSdkNew::treeSlider)
      .field("treeTxt", &PauseMenuSdkNew::treeTxt)
      .field("grassDetailDistanceSlider", &PauseMenuSdkNew::grassDetailDistanceSlider)
      .field("grassDetailDistanceTxt", &PauseMenuSdkNew::grassDetailDistanceTxt)
      .field("textureBaseMapDistanceSlider", &PauseMenuSdkNew::textureBaseMapDistanceSlider)
      .field("textureBaseMapDistanceTxt", &PauseMenuSdkNew::textureBaseMapDistanceTxt)
      .field("uiSettingsTerrainActive", &PauseMenuSdkNew::uiSettingsTerrainActive)
      .field("hideSettingMap", &PauseMenuSdkNew::hideSettingMap);
  type.method("GrasshCange", &PauseMenuSdkNew::GrasshCange)
      .method("TreeDistanceCange", &PauseMenuSdkNew::TreeDistanceCange)
      .method("GrassDetailDistanceCange", &PauseMenuSdkNew::GrassDetailDistanceCange)
      .method("TextureBaseMapDistanceCange", &PauseMenuSdkNew::TextureBaseMapDistanceCange);
}

void PauseMenuSdkNew::onFirstFrame() {
  // Only the full panel sets the frame rate; the plain one leaves it alone.
  graphics().targetFrameRate = kOptionsFrameRate;
  // Where the terrain settings are off, the sliders are not loaded and their handlers are not run
  // from here, so the terrain values saved on other maps stay as they are.
  if (uiSettingsTerrainActive) {
    loadTerrain();
  } else {
    for (const Ref<SceneObject>& hidden : hideSettingMap) {
      if (hidden) hidden->setActive(false);
    }
  }
  // This method replaces the base panel's first frame, so it has to run the shared steps itself,
  // here with the map's own default for shadows.
  loadShared(shadowTrue);
}

void PauseMenuSdkNew::loadTerrain() {
  const auto load = [](const Ref<Slider>& slider, std::string_view key, float fallback) {
    if (slider) slider->setValue(preferences().getFloat(key, fallback));
  };
  load(grassSlider, keys::Grass, 0.2f);
  load(treeSlider, keys::TreeDistance, 100);
  load(grassDetailDistanceSlider, keys::GrassDistance, 50);
  load(textureBaseMapDistanceSlider, keys::TextureDistance, 50);
  // These run once the sliders are filled, since each handler reads its slider, passes the value
  // to the terrain and the label, and stores it. On a first run this is how the fallbacks above
  // get into the store.
  GrasshCange();
  TreeDistanceCange();
  GrassDetailDistanceCange();
  TextureBaseMapDistanceCange();
}

void PauseMenuSdkNew::GrasshCange() {
  if (!grassSlider) return;
  const float value = grassSlider->value();
  // Without an active terrain the label and the stored value still change, so the choice is there
  // for the next map that has one.
  if (const Ref<Terrain> terrain = Terrain::active()) terrain->grassDensity = value;
  // Only the label is rounded: 0.237 reads as 0.24 but goes to the terrain and the store in full.
  if (grassTxt) grassTxt->setText(fmt::format("<color=red>Default = 0.35 || </color>Grass Populate = {:.2f}", value));
  preferences().setFloat(keys::Grass, value);
}

void PauseMenuSdkNew::TreeDistanceCange() {
  if (!treeSlider) return;
  const float value = treeSlider->value();
  if (const Ref<Terrain> terrain = Terrain::active()) terrain->setTreeDistance(value);
  // The distance is shown unrounded, so 72.5 reads as "72.5 M".
  if (treeTxt) treeTxt->setText(fmt::format("<color=red>Default = 150 || </color>Tree Distance = {} M", value));
  preferences().setFloat(keys::TreeDistance, value);
}

void PauseMenuSdkNew::GrassDetailDistanceCange() {
  if (!grassDetailDistanceSlider) return;
  const float value = grassDetailDistanceSlider->value();
  if (const Ref<Terrain> terrain = Terrain::active()) terrain->grassDistance = value;
  if (grassDetailDistanceTxt)
    grassDetailDistanceTxt->setText(fmt::format("<color=red>Default = 60 || </color>Grass Distance = {} M", value));
  preferences().setFloat(keys::GrassDistance, value);
}

void PauseMenuSdkNew::TextureBaseMapDistanceCange() {
  if (!textureBaseMapDistanceSlider) return;
  const float value = textureBaseMapDistanceSlider->value();
  if (const Ref<Terrain> terrain = Terrain::active()) terrain->textureDistance = value;
  if (textureBaseMapDistanceTxt) {
    textureBaseMapDistanceTxt->setText(
        fmt::format("<color=red>Default = 50 || </color>Texture Quality Distance = {} M", value));
  }
  preferences().setFloat(keys::TextureDistance, value);
}

// Fog, rain and view culling

void SkyDay::describe(Type<SkyDay>& type) {
  type.field("isSquared", &SkyDay::isSquared)
      .field("fogSDensity", &SkyDay::fogSDensity)
      .field("fogCollors", &SkyDay::fogCollors)
      .field("fogTrue", &SkyDay::fogTrue)
      .field("fogtoggle", &SkyDay::fogtoggle);
  type.method("FogChangedboolean", &SkyDay::FogChangedboolean)
      .method("fogIsOnSkyMap", &SkyDay::fogIsOnSkyMap)
      .method("fogIsOffSkyMap", &SkyDay::fogIsOffSkyMap);
}

void SkyDay::onFirstFrame() {
  // The first to start keeps the place, and later ones do not take it over while it is set.
  // `GameOptimization` does the reverse: there the last to wake wins.
  if (!instance.get()) instance = this;
  const std::string fog = storedText(keys::Fog, fogTrue, keys::FogOn, keys::FogOff);
  // Without a toggle, neither the stored choice nor `fogTrue` is applied, and the fog stays as the
  // scene has it.
  if (setFromStored(fogtoggle, fog, keys::FogOn, keys::FogOff)) FogChangedboolean();
}

void SkyDay::FogChangedboolean() {
  if (fogtoggle) fogtoggle->isOn() ? fogIsOnSkyMap() : fogIsOffSkyMap();
}

// Works without a toggle, so it can also be called by itself to switch the fog on and remember
// that.
void SkyDay::fogIsOnSkyMap() {
  applyMapFog(true, fogSDensity, fogCollors, isSquared);
  // This is the key that the options panels use, so whichever of them wrote last decides the fog
  // at the next start.
  storeFog(true);
}

void SkyDay::fogIsOffSkyMap() {
  // With the fog off, the last three arguments are not used.
  applyMapFog(false, fogSDensity, fogCollors, isSquared);
  storeFog(false);
}

void RainOn::describe(Type<RainOn>& type) {
  type.field("RainTrue", &RainOn::RainTrue).field("Raintoggle", &RainOn::Raintoggle);
  type.method("RainChangedboolean", &RainOn::RainChangedboolean);
}

void RainOn::onFirstFrame() {
  const std::string rain = storedText(keys::Rain, RainTrue, keys::RainOn, keys::RainOff);
  if (setFromStored(Raintoggle, rain, keys::RainOn, keys::RainOff)) RainChangedboolean();
}

void RainOn::RainChangedboolean() {
  if (!Raintoggle) return;
  const bool on = Raintoggle->isOn();
  // The manager is looked up by its tag on each change and not held. If the manager, its component
  // or its effect is missing, nothing is shown or hidden, but the choice is still stored below.
  if (const Ref<SceneObject> manager = findWithTag(kRainManagerTag)) {
    const Ref<EnableRandomObjRain> rain = manager->get<EnableRandomObjRain>();
    if (rain && rain->rainOnOff) rain->rainOnOff->setActive(on);
  }
  preferences().setString(keys::Rain, on ? keys::RainOn : keys::RainOff);
}

void EnableRandomObjRain::describe(Type<EnableRandomObjRain>& type) {
  type.field("rainOnOff", &EnableRandomObjRain::rainOnOff).field("ObjectsList", &EnableRandomObjRain::ObjectsList);
}

TimedSequence EnableRandomObjRain::showOneLater() {
  co_await seconds(0);
  // Ends before the draw, which needs at least one entry to choose from.
  if (ObjectsList.empty()) co_return;
  const Ref<SceneObject>& chosen = dice().pick(ObjectsList);
  // An empty entry can be drawn too, and then nothing is shown. The other objects are not hidden
  // here, so they must start hidden if only one is to be seen.
  if (chosen) chosen->setActive(true);
}

void DynamicRenderer::describe(Type<DynamicRenderer>& type) {
  type.field("collider", &DynamicRenderer::collider).field("Renderers", &DynamicRenderer::Renderers);
}

void GameOptimization::describe(Type<GameOptimization>& type) {
  type.field("DynamicRenderers", &GameOptimization::DynamicRenderers);
}

// Keeps a copy, so later changes to the caller's record are not seen here. While no instance is
// set, the record is dropped and not kept for later, so the component has to wake first.
void GameOptimization::AddDynamicRenderer(const DynamicRenderer& renderer) {
  if (instance.get()) instance.get()->DynamicRenderers.push_back(renderer);
}

void GameOptimization::RemoveDynamicRenderer(const DynamicRenderer& renderer) {
  // Records are matched by content: the collider and the renderers, in the same order, must equal
  // those that were added. A record that was added twice goes in one call.
  if (instance.get()) std::erase(instance.get()->DynamicRenderers, renderer);
}

void GameOptimization::onFrame() {
  const Ref<Camera> camera = Camera::main();
  for (const DynamicRenderer& record : DynamicRenderers) {
    // Without a main camera everything counts as visible, so nothing vanishes while a scene has
    // none. With a camera, a record whose collider is missing counts as out of view, and its
    // renderers are switched off.
    const bool visible = !camera || (record.collider && camera->sees(record.collider->bounds()));
    for (const Ref<MeshRenderer>& renderer : record.Renderers) {
      // Touches a renderer only when its state differs, which spares needless switching on most
      // frames. It also means that a state set elsewhere lasts only until the next pass. If two
      // records list the same renderer, the later record decides.
      if (renderer && renderer->isEnabled() != visible) renderer->setEnabled(visible);
    }
  }
}

void DynamicRendererBehaviour::describe(Type<DynamicRendererBehaviour>& type) {
  type.field("mainCollider", &DynamicRendererBehaviour::mainCollider)
      .field("dynamicRenderer", &DynamicRendererBehaviour::dynamicRenderer);
}

}  // namespace kelvard
