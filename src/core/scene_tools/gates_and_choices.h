#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/objects.h"
#include "platform/scene/type.h"

// Switches that scenes set on objects by the kind of device or by chance, and one-shot sounds.

namespace kelvard {

/// Hides its object on its first frame: a scene's part for the desktop only.
class DisableOnMobile final : public Component {
 public:
  static void describe(Type<DisableOnMobile>&) {}

 private:
  void onFirstFrame() override { object().setActive(false); }
};

/// Hides its object as soon as it wakes.
class EnableDestroyOnMobile final : public Component {
 public:
  static void describe(Type<EnableDestroyOnMobile>&) {}

 private:
  void onWake() override { object().setActive(false); }
};

/// Shows its object as soon as it wakes.
class EnableOnMobile final : public Component {
 public:
  static void describe(Type<EnableOnMobile>&) {}

 private:
  void onWake() override { object().setActive(true); }
};

/// Destroys its object as soon as it wakes.
class DestroyOnMobile final : public Component {
 public:
  static void describe(Type<DestroyOnMobile>&) {}

 private:
  void onWake() override { destroy(Ref<SceneObject>(object())); }
};

/// Marks an object for a kind of device or a mode, and does nothing itself. Registered under each marker's name.
class SceneMarker final : public Component {
 public:
  static void describe(Type<SceneMarker>&) {}
};

/// Hides, every frame, the objects that a racing scene's extras are named: "Break", "Race", "SkipButton", "Handle".
class DisableDestroyQjByName final : public Component {
 public:
  Ref<SceneObject> Handle, housead300x250;  // unused by it; scenes may name them
  Ref<SceneObject> xbreak, race, SkipButton, Handlez;

  static void describe(Type<DisableDestroyQjByName>& type);

 private:
  void onFrame() override;
};

/// Destroys its object `destroyAfter` seconds after its first frame.
class DestroyAfterQJ final : public Component {
 public:
  float destroyAfter = 15;  // seconds

  static void describe(Type<DestroyAfterQJ>& type) { type.field("destroyAfter", &DestroyAfterQJ::destroyAfter); }

 private:
  void onFirstFrame() override { destroy(Ref<SceneObject>(object()), destroyAfter); }
};

/// On its first frame shows its objects and makes a copy of each of its templates where that template stands.
class ActiveSceneObject final : public Component {
 public:
  std::vector<Ref<SceneObject>> activeThisSceneObject;
  std::vector<Template> spawnObjects;

  static void describe(Type<ActiveSceneObject>& type);

 private:
  void onFirstFrame() override;
};

/// When it wakes, shows one child of each of `rootTransforms` (of its own object when there are none), any but the
/// last child.
class EnableRandomChildQJ final : public Component {
 public:
  std::vector<Ref<SceneObject>> rootTransforms;

  /// Shows child `i` of root `tranformIndex`.
  void SetChild(int tranformIndex, int i);

  static void describe(Type<EnableRandomChildQJ>& type);

 private:
  void onWake() override;
};

/// On the frame after its first, shows one of `ObjectsList` when `enableTrue` is set.
class EnableRandomObjectListBool final : public Component {
 public:
  std::vector<Ref<SceneObject>> ObjectsList;
  bool enableTrue = false;

  static void describe(Type<EnableRandomObjectListBool>& type);

 private:
  void onFirstFrame() override { start(showOneLater()); }
  TimedSequence showOneLater();
};

/// On its first frame its camera clears to one of `color`.
class CamColorChanger final : public Component {
 public:
  std::vector<Color> color;

  static void describe(Type<CamColorChanger>& type) { type.field("color", &CamColorChanger::color); }

 private:
  void onFirstFrame() override;
};

/// On its first frame `_SceneObject` wears one of `_BackgroundImages`.
class RandomImgObject final : public Component {
 public:
  Ref<MeshRenderer> _SceneObject;
  std::vector<Asset<Texture>> _BackgroundImages;

  static void describe(Type<RandomImgObject>& type);

 private:
  void onFirstFrame() override;
};

/// On its first frame the audio source beside it plays `audioWin`.
class AudioWin final : public Component {
 public:
  Asset<AudioClip> audioWin;

  static void describe(Type<AudioWin>& type) { type.field("audioWin", &AudioWin::audioWin); }

 private:
  void onFirstFrame() override;
};

/// On its first frame the audio source beside it plays one clip of `shoot`. Also registered as `RandomSound1`.
class RandomSound final : public Component {
 public:
  std::vector<Asset<AudioClip>> shoot;
  Asset<AudioClip> shootClip;  // the one it chose

  static void describe(Type<RandomSound>& type);

 private:
  void onFirstFrame() override;
};

/// Copies one template of a folder at its own place as soon as it wakes.
class SpawnerDirectObject final : public Component {
 public:
  std::string m_folder;

  static void describe(Type<SpawnerDirectObject>& type) { type.field("m_folder", &SpawnerDirectObject::m_folder); }

 private:
  void onWake() override;
};

/// On its first frame copies a template of a folder at each of its children's places, chosen anew for each.
class SpawnerObject final : public Component {
 public:
  std::string m_folder;
  std::vector<Ref<SceneObject>> sceneObjects;  // the places, once it has started

  static void describe(Type<SpawnerObject>& type);

 private:
  void onFirstFrame() override;
};

/// A copy of one template of the folder, at that place; none when the folder is empty.
Ref<SceneObject> spawnFromFolder(const std::string& folder, const SceneObject& place);

}  // namespace kelvard
