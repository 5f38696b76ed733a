/*
 * Sets up parts of a scene by chance or by name: which child shows, which colour, picture or clip
 * is used, and which template is copied. The work hangs on the moment an object wakes or on its
 * first frame, except for the hiding by name, which goes on every frame. Random choices come from
 * `dice()`, and the spawners share `spawnFromFolder`. Empty lists are checked before a pick, so an
 * unfilled component leaves the scene as it was.
 */
#include "core/scene_tools/gates_and_choices.h"

#include <array>

#include "platform/render/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/log.h"

namespace kelvard {
namespace {

/// A child index, any but the last child's; 0 with one child.
int anyButTheLast(int count) { return count <= 1 ? 0 : dice().range(0, count - 1); }

}  // namespace

Ref<SceneObject> spawnFromFolder(const std::string& folder, const SceneObject& place) {
  std::vector<Template> choices = Template::inFolder(folder);
  // Picking needs at least one template. The callers here drop the result, so the log is the only
  // sign of an empty or misspelt folder.
  if (choices.empty()) {
    logError("There are no templates in {:?} to spawn", folder);
    return {};
  }
  return instantiate(dice().pick(choices), place.position(), place.rotation());
}

void DisableDestroyQjByName::describe(Type<DisableDestroyQjByName>& type) {
  type.field("Handle", &DisableDestroyQjByName::Handle)
      .field("housead300x250", &DisableDestroyQjByName::housead300x250);
  type.state("xbreak", &DisableDestroyQjByName::xbreak)
      .state("race", &DisableDestroyQjByName::race)
      .state("SkipButton", &DisableDestroyQjByName::SkipButton)
      .state("Handlez", &DisableDestroyQjByName::Handlez);
}

void DisableDestroyQjByName::onFrame() {
  // The array holds pointers to the members, so what is found in one frame is remembered in the
  // next.
  const std::array<std::pair<const char*, Ref<SceneObject>*>, 4> named{
      {{"Break", &xbreak}, {"Race", &race}, {"SkipButton", &SkipButton}, {"Handle", &Handlez}}};
  // The names are looked up while the objects show; one that is hidden is not found again.
  for (const auto& [name, found] : named) {
    // An object already hidden needs no new search. If something shows it again, the next frame
    // looks up its name and hides it once more.
    if (*found && !(*found)->isActive()) continue;
    *found = findObject(name);
    if (*found) (*found)->setActive(false);
  }
}

void ActiveSceneObject::describe(Type<ActiveSceneObject>& type) {
  type.field("activeThisSceneObject", &ActiveSceneObject::activeThisSceneObject)
      .field("spawnObjects", &ActiveSceneObject::spawnObjects);
}

void ActiveSceneObject::onFirstFrame() {
  for (const Ref<SceneObject>& shown : activeThisSceneObject) {
    if (shown) shown->setActive(true);
  }
  for (const Template& each : spawnObjects) {
    if (each) instantiate(each);
  }
}

void EnableRandomChildQJ::describe(Type<EnableRandomChildQJ>& type) {
  type.field("rootTransforms", &EnableRandomChildQJ::rootTransforms);
  type.method("SetChild", &EnableRandomChildQJ::SetChild);
}

void EnableRandomChildQJ::onWake() {
  // The object itself is stored in the list, so the index given to `SetChild` is valid in this
  // case too.
  if (rootTransforms.empty()) rootTransforms.emplace_back(object());
  for (size_t root = 0; root < rootTransforms.size(); ++root) {
    if (!rootTransforms[root]) continue;
    // A root with four children shows child 0, 1 or 2. A root with none yields index 0, which
    // `SetChild` turns down because 0 is not below a count of 0. Siblings are not hidden here, so
    // they should start hidden if only one is to show.
    SetChild(static_cast<int>(root), anyButTheLast(rootTransforms[root]->childCount()));
  }
}

void EnableRandomChildQJ::SetChild(int tranformIndex, int i) {
  // A root index outside the list, negative ones included, throws `std::out_of_range`, whereas a
  // wrong child index is quietly ignored below.
  const Ref<SceneObject>& root = rootTransforms.at(static_cast<size_t>(tranformIndex));
  if (root && i >= 0 && i < root->childCount()) root->child(i).setActive(true);
}

void EnableRandomObjectListBool::describe(Type<EnableRandomObjectListBool>& type) {
  type.field("ObjectsList", &EnableRandomObjectListBool::ObjectsList)
      .field("enableTrue", &EnableRandomObjectListBool::enableTrue);
}

TimedSequence EnableRandomObjectListBool::showOneLater() {
  // The flag and the list are read after this wait, so values set during the first frame still
  // count.
  co_await seconds(0);
  if (!enableTrue || ObjectsList.empty()) co_return;
  // The pick may land on an empty entry, and then nothing is shown.
  if (const Ref<SceneObject>& chosen = dice().pick(ObjectsList)) chosen->setActive(true);
}

void CamColorChanger::onFirstFrame() {
  const Ref<Camera> camera = get<Camera>();
  if (!camera || color.empty()) return;
  // The background colour is seen only when the camera clears to a colour, so the mode is set
  // along with it.
  camera->clear = Camera::Clear::Color;
  camera->background = dice().pick(color);
}

void RandomImgObject::describe(Type<RandomImgObject>& type) {
  type.field("_SceneObject", &RandomImgObject::_SceneObject)
      .field("_BackgroundImages", &RandomImgObject::_BackgroundImages);
}

void RandomImgObject::onFirstFrame() {
  if (_SceneObject && !_BackgroundImages.empty()) _SceneObject->setTexture(dice().pick(_BackgroundImages));
}

void AudioWin::onFirstFrame() {
  if (const Ref<AudioSource> source = get<AudioSource>(); source && audioWin) source->play(audioWin);
}

void RandomSound::describe(Type<RandomSound>& type) {
  type.field("shoot", &RandomSound::shoot).state("shootClip", &RandomSound::shootClip);
}

void RandomSound::onFirstFrame() {
  const Ref<AudioSource> source = get<AudioSource>();
  if (!source || shoot.empty()) return;
  // The choice is kept in `shootClip`, so the state shows which clip was played.
  shootClip = dice().pick(shoot);
  source->play(shootClip);
}

void SpawnerDirectObject::onWake() { spawnFromFolder(m_folder, object()); }

void SpawnerObject::describe(Type<SpawnerObject>& type) {
  type.field("m_folder", &SpawnerObject::m_folder).state("sceneObjects", &SpawnerObject::sceneObjects);
}

void SpawnerObject::onFirstFrame() {
  // The places are listed before anything is copied, so the loop runs over the children that were
  // there at the start.
  sceneObjects = object().children();
  // The folder is read again for each place. An empty folder with three children logs three
  // errors.
  for (const Ref<SceneObject>& place : sceneObjects) spawnFromFolder(m_folder, *place);
}

}  // namespace kelvard
