#include "player/body/ragdoll.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ai/room_waves/spectators.h"
#include "core/account/account.h"
#include "core/game_data/game_resources.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/physics/physics.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/gui.h"
#include "player/body/player_damage.h"
#include "player/match_context.h"
#include "player/tags.h"

namespace kelvard {
namespace {

constexpr float kRespawnLineHeight = 0.72f;  // of the screen, from the top: below the body, above the held gun's panel
constexpr float kCameraRadius = 0.3f;        // metres kept between the death camera and what it would look through
constexpr float kBodyHeight = 0.6f;          // metres above the body's origin that the camera's line starts from

bool matchIsOver() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  return rmm && rmm->gameOver;
}

}  // namespace

void RagdollController::describe(Type<RagdollController>& type) {
  type.field("cam", &RagdollController::cam)
      .field("timer", &RagdollController::timer)
      .state("gui", &RagdollController::gui);
  type.method("RespawnAfter", &RagdollController::RespawnAfter)
      .method("clearCamera", &RagdollController::clearCamera)
      .method("_respawnAfter", &RagdollController::_respawnAfter);
}

void RagdollController::RespawnAfter() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (rmm && network().inRoom() && rmm->gameMode == modes::WaveZombies) {
    // The fallen watch the others until the wave ends; the master hears of each death to spot the room's defeat.
    if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(false);
    rmm->start(watchTheLiving(timer, Ref<Component>(this)));
    return;
  }
  gui = true;
  callLater("_respawnAfter", 1, 1);
}

TimedSequence RagdollController::watchTheLiving(int seconds, Ref<Component> controller) {
  co_await kelvard::seconds(seconds);
  if (controller) destroy(controller);
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm || rmm->gameOver) co_return;
  rmm->view().call(calls::PlayerDied, RemoteCallTarget::MasterClient);
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::instance()) humans->setEnabled(true);
}

void RagdollController::clearCamera() { destroyNow(cam); }

void RagdollController::onFirstFrame() {
  if (cam) wantedCamera_ = cam->localPosition();
  keepCameraClear();
  if (gui && cam) {
    Deaths = preferences().getInt(account_keys::Deaths);
    preferences().setInt(account_keys::Deaths, Deaths + 1);
  }
  start(freeze());
  if (Ref<IngameInterface> screens = IngameInterface::instance; screens && screens->ReloadingSprite) {
    screens->ReloadingSprite->setActive(false);
  }
}

void RagdollController::onFrame() { keepCameraClear(); }

void RagdollController::keepCameraClear() {
  if (!cam) return;
  SceneObject& body = object().root();
  const Vec3 from = body.position() + body.up() * kBodyHeight;
  const Vec3 line = body.pointToWorld(wantedCamera_) - from;
  const float length = glm::length(line);
  if (length < 1e-3f) return;
  QueryFilter filter;
  filter.triggers = false;
  filter.ignore = &body;
  const std::optional<Hit> hit = physics().sphereCast(from, kCameraRadius, line, length, filter);
  const float reach = hit ? std::max(0.0f, hit->distance) : length;
  cam->setPosition(from + line * (reach / length));
  // Wherever the body falls, even back under the camera, the camera keeps it in view.
  if (const Ref<Ragdoll> limbs = body.get<Ragdoll>(); limbs && !limbs->bones.empty() && limbs->bones.front().node) {
    cam->lookAt(limbs->bones.front().node->position());
  }
}

TimedSequence RagdollController::freeze() {
  co_await seconds(timer);
  for (const Ref<RigidBody>& bone : object().root().allInChildren<RigidBody>(Inactive::Include))
    bone->setKinematic(true);
}

void RagdollController::_respawnAfter() {
  if (matchIsOver()) return;
  timer -= 1;
  if (timer != 0) return;
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  PlayerProperties& own = network().playerProperties();
  if (rmm && rmm->gameMode == modes::Zombies && rmm->isTeamOne(own.getString(key::TeamName))) {
    // A human who dies comes back as a zombie.
    own.set(key::TeamName, rmm->team_2.teamName);
    gui = false;
  }
  if (Ref<SceneObject> network = findWithTag(kNetworkTag)) network->send("SpawnPlayer", own.getString(key::TeamName));
  destroyNow(cam);
  destroy(Ref<Component>(this));
}

void RagdollController::onGui() {
  if (matchIsOver() || !gui || !cam) return;
  if (matchIsCovered()) return;
  // Clear of the middle, where the death camera looks down on the body.
  const Rect screen = Gui::screen();
  Gui{}.box({std::floor(screen.width / 2) - 100, std::floor(screen.height * kRespawnLineHeight) - 20, 200, 40},
            fmt::format("Respawn in: {}", std::max(timer, 0)));
}

}  // namespace kelvard
