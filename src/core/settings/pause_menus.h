#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// A map's own options and ambience: fog, shadows, rain and terrain detail, each remembered under keys of its own,
// apart from the player's settings. A panel's operation whose widget the scene left out does nothing.

namespace kelvard {

/// The map options' preference keys, and the texts stored under them.
namespace map_option_keys {
inline constexpr std::string_view Fog = "fogs";
inline constexpr std::string_view FogOn = "FogTrue", FogOff = "FogFalse";
inline constexpr std::string_view Shadows = "ShadowsS";
inline constexpr std::string_view ShadowsOn = "Trye", ShadowsOff = "Frye";
inline constexpr std::string_view Rain = "rain";
inline constexpr std::string_view RainOn = "RainTrue", RainOff = "RainFalse";
inline constexpr std::string_view Sensitivity = "SensX";
inline constexpr std::string_view Quality = "QualitySettingsS";
inline constexpr std::string_view MusicVolume = "musicVolume";
inline constexpr std::string_view Grass = "Grass";
inline constexpr std::string_view TreeDistance = "TreeDistance";
inline constexpr std::string_view GrassDistance = "GrassDetailDistance";
inline constexpr std::string_view TextureDistance = "TextureBaseMapDistance";
}  // namespace map_option_keys

/// The tag of the object whose `EnableRandomObjRain` holds the map's rain.
inline constexpr std::string_view kRainManagerTag = "RainManager";

/// Switches the fog; on, in this colour (HTML notation), density for each metre, and thickening squared or not.
void applyMapFog(bool on, float density, std::string_view color, bool squared);

/// What both options panels share: fog, shadows, sensitivity, quality and volume.
class PauseMenuSdk : public Component {
 public:
  Ref<SceneObject> PanelOptions;
  bool fogTrue = false;  // fog on when nothing is stored
  Ref<Slider> audioslider, mousesenseslider;
  Ref<Dropdown> dropdownquality;
  Ref<Toggle> shadowstoggle, fogtoggle, postProcessing;

  void FogChangedboolean();
  void ShadowsChangedboolean();
  void mousesenschanged();
  void DropDownChange();
  void ChangeVolume();
  void Save();
  void Load();

  static void describe(Type<PauseMenuSdk>& type);

 protected:
  /// The first frame's steps that both panels take: fog, sensitivity, quality, volume, shadows.
  void loadShared(bool shadowsByDefault);
  virtual void applyFog(bool on) const;

 private:
  void onFirstFrame() override { loadShared(false); }
};

/// The full options panel, with the terrain's detail sliders where the map has a terrain.
class PauseMenuSdkNew final : public PauseMenuSdk {
 public:
  float fogSDensity = 0.07f;
  std::string fogCollors = "#101348";
  bool isSquared = false;
  bool shadowTrue = false;  // shadows on when nothing is stored
  Ref<Slider> grassSlider, treeSlider, grassDetailDistanceSlider, textureBaseMapDistanceSlider;
  Ref<Text> grassTxt, treeTxt, grassDetailDistanceTxt, textureBaseMapDistanceTxt;
  bool uiSettingsTerrainActive = false;
  /// Hidden on a map without terrain settings.
  std::vector<Ref<SceneObject>> hideSettingMap;

  void GrasshCange();
  void TreeDistanceCange();
  void GrassDetailDistanceCange();
  void TextureBaseMapDistanceCange();

  static void describe(Type<PauseMenuSdkNew>& type);

 private:
  void onFirstFrame() override;
  void applyFog(bool on) const override { applyMapFog(on, fogSDensity, fogCollors, isSquared); }
  void loadTerrain();
};

/// Keeps a map's fog as the player last chose it.
class SkyDay final : public Component {
 public:
  static inline Static<Ref<SkyDay>> instance;
  bool isSquared = false;
  float fogSDensity = 0.07f;
  std::string fogCollors = "#101348";
  bool fogTrue = false;
  Ref<Toggle> fogtoggle;

  void FogChangedboolean();
  void fogIsOnSkyMap();
  void fogIsOffSkyMap();

  static void describe(Type<SkyDay>& type);

 private:
  void onFirstFrame() override;
};

/// The rain switch: shows or hides the rain manager's effect, and remembers the choice.
class RainOn final : public Component {
 public:
  bool RainTrue = false;  // rain when nothing is stored
  Ref<Toggle> Raintoggle;

  void RainChangedboolean();

  static void describe(Type<RainOn>& type);

 private:
  void onFirstFrame() override;
};

/// A map's rain, and a set of objects of which one, chosen at random, is shown at the start.
class EnableRandomObjRain final : public Component {
 public:
  Ref<SceneObject> rainOnOff;
  std::vector<Ref<SceneObject>> ObjectsList;

  static void describe(Type<EnableRandomObjRain>& type);

 private:
  void onFirstFrame() override { start(showOneLater()); }
  TimedSequence showOneLater();
};

/// Renderers that are switched off while their bounding collider lies outside the main camera's view.
struct DynamicRenderer {
  Ref<Collider> collider;
  std::vector<Ref<MeshRenderer>> Renderers;

  bool operator==(const DynamicRenderer& other) const {
    return collider == other.collider && Renderers == other.Renderers;
  }
  static void describe(Type<DynamicRenderer>& type);
};

class GameOptimization final : public Component {
 public:
  static inline Static<Ref<GameOptimization>> instance;
  std::vector<DynamicRenderer> DynamicRenderers;

  static void AddDynamicRenderer(const DynamicRenderer& renderer);
  static void RemoveDynamicRenderer(const DynamicRenderer& renderer);

  static void describe(Type<GameOptimization>& type);

 private:
  void onWake() override { instance = this; }
  void onFrame() override;
};

/// Names an object's bounding collider and its renderers, for the view culling.
class DynamicRendererBehaviour final : public Component {
 public:
  Ref<Collider> mainCollider;
  DynamicRenderer dynamicRenderer;

  static void describe(Type<DynamicRendererBehaviour>& type);
};

}  // namespace kelvard
