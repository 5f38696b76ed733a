/*
 * Runs the hunt for hidden objects: collectibleStep keeps one object hidden at a time, and
 * lookForCollectible finds the one under the player's view each frame. Key E or PickUpLookedAt
 * leads to pickUp, which counts the object and takes it away. That empties
 * activeCollectibleObjects, so the next step hides another, until the required number is reached
 * and GameOverFindObject is called. The hiding takes several frames, and isSpawningObject keeps a
 * second one from starting meanwhile.
 */
#include "match/director/collectibles.h"

#include "core/services/feedback.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"

// "FindObject": each client hides its own objects one at a time, and the first to find them all wins.

namespace kelvard {
namespace {

constexpr float kAfterPickUpSound = 1;  // seconds a picked object lingers after its sound
constexpr float kPromptLinger = 0.3f;   // seconds

}  // namespace

void takeAwayFound(const Ref<SceneObject>& item) {
  for (const Ref<MeshRenderer>& mesh : item->allInChildren<MeshRenderer>()) mesh->setEnabled(false);
  for (const Ref<Collider>& collider : item->allInChildren<Collider>()) collider->setEnabled(false);
  // lookForCollectible searches by tag, so without it the lingering object cannot be picked up
  // twice.
  item->setTag("Untagged");
  float linger = kAfterPickUpSound;
  if (const Ref<AudioSource> sound = item->get<AudioSource>()) {
    sound->play();
    // A clip of 2.5 seconds keeps the object for 3.5; without a source or clip it goes after 1.
    if (sound->clip) linger += sound->clip->length;
  }
  destroy(item, linger);
}

void showLookAtPrompt(const Ref<Text>& prompt, bool shown) {
  if (!prompt) return;
  prompt->object().setActive(shown);
  const Ref<SceneObject> button = prompt->object().parent();
  // The parent is switched only if it is a button; another kind of parent may hold more than the
  // prompt.
  if (button && button->get<Button>()) button->setActive(shown);
}

void RoomMultiplayerMenu::collectibleStep() {
  if (gameMode != modes::FindObject) return;
  // Objects already destroyed leave null references, which would keep the list from counting as
  // empty.
  std::erase_if(activeCollectibleObjects, [](const Ref<SceneObject>& item) { return !item; });
  if (!isSpawningObject && activeCollectibleObjects.empty() && !gameOver) {
    isSpawningObject = true;
    start(spawnCollectible());
  }
  if (objectsRemainingText) {
    objectsRemainingText->setText(
        fmt::format("Object#: {}/{}", collectibleObjectsPickedup, numberOfCollectibleObjectsToSpawn));
  }
}

TimedSequence RoomMultiplayerMenu::spawnCollectible() {
  const int points = static_cast<int>(collectibleObjectsSpawnPoints.size());
  if (points == 0 || collectibleObjects.empty()) {
    logError("FindObject needs spawn points and objects to hide");
    // isSpawningObject stays set on this way out, so the error is logged once and not at every
    // step.
    co_return;
  }
  int index = 0;
  while (true) {
    index = dice().range(0, points);
    const Ref<SceneObject>& point = collectibleObjectsSpawnPoints.at(index);
    // A missing point counts as occupied, so it is never chosen and its position is not read.
    const bool occupied = !point || std::ranges::any_of(activeCollectibleObjects, [&](const Ref<SceneObject>& item) {
      return item && item->position() == point->position();
    });
    // Each draw takes a frame, so a run of unusable points delays the object without freezing the
    // game.
    co_await nextFrame();
    // With a single point the object comes back to it.
    if (!occupied && (index != lastSpawnPoint || points == 1)) break;
  }
  lastSpawnPoint = index;
  const Template& chosen = collectibleObjects.at(dice().range(0, static_cast<int>(collectibleObjects.size())));
  if (Ref<SceneObject> item = instantiate(chosen, collectibleObjectsSpawnPoints.at(index)->position())) {
    activeCollectibleObjects.push_back(item);
  }
  isSpawningObject = false;
}

void RoomMultiplayerMenu::onFrame() {
  if (gameMode == modes::FindObject) lookForCollectible();
}

void RoomMultiplayerMenu::lookForCollectible() {
  const auto showPrompt = [&](bool shown) { showLookAtPrompt(interactionText, shown); };
  const Ref<Camera> camera = Camera::main();
  if (!Player || gameOver || !camera) {
    // Ends the linger too, so the prompt does not come back for a moment when play resumes.
    promptUntil_ = 0;
    return showPrompt(false);
  }
  // The ray starts inside or near the player's own body, which is therefore ignored. The collider
  // hit may belong to a child, so the search below climbs to the tagged parent.
  const auto hit = physics().raycast(camera->object().position(), camera->object().forward(), interactionDistance,
                                     {.triggers = false, .ignore = Player.get()});
  Ref<SceneObject> item = hit ? Ref<SceneObject>(hit->object()) : nullptr;
  while (item && item->tag() != kPickUpTag) item = item->parent();
  // The prompt outlasts a glance away, so that the sway of the view does not make it flicker.
  if (!item) return showPrompt(gameTime() < promptUntil_);
  promptUntil_ = gameTime() + kPromptLinger;
  showPrompt(true);
  // Kept for PickUpLookedAt, which has no ray of its own.
  lookedAt_ = item;
  if (TouchInput::wasPressed(Key::E)) pickUp(item);
}

// The list is checked because a found object lingers while its sound plays; a second press must
// not count it again.
void RoomMultiplayerMenu::PickUpLookedAt() {
  if (lookedAt_ && !gameOver &&
      std::ranges::find(activeCollectibleObjects, lookedAt_) != activeCollectibleObjects.end())
    pickUp(lookedAt_);
}

void RoomMultiplayerMenu::pickUp(const Ref<SceneObject>& item) {
  promptUntil_ = 0;
  // Removed at once rather than when it is destroyed, so the next object need not wait for the
  // sound.
  std::erase(activeCollectibleObjects, item);
  collectibleObjectsPickedup += 1;
  Feedback::ShowPopup(fmt::format("You pickedup collectible object {}/{}", collectibleObjectsPickedup,
                                  numberOfCollectibleObjectsToSpawn),
                      1);
  takeAwayFound(item);
  if (collectibleObjectsPickedup >= numberOfCollectibleObjectsToSpawn) GameOverFindObject();
}

}  // namespace kelvard
