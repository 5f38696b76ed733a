#include <algorithm>
#include <cmath>

#include "match/director/room_multiplayer_menu.h"
#include "platform/render/camera.h"
#include "platform/ui/gui.h"
#include "player/body/player_damage.h"
#include "player/hud/ammo_display.h"
#include "vehicles/network/vehicle_damage.h"

// What a hit shows: the shake of the owner's view, the blood over the screen, the hit mark and the health line.

namespace kelvard {
namespace {

/// How red the owner's screen turns at a hit when the body has no blood picture.
constexpr float kBloodWithoutPicture = 0.35f;

}  // namespace

TimedSequence PlayerDamage::shakeCamera() {
  camRot = fromEuler(Vec3(dice().range(-10, 10), dice().range(-10, 10), 0));
  co_await seconds(0.1);
  camRot = camDefaultRotation;
}

void PlayerDamage::onFrame() {
  const float fade = std::clamp(2 * frameTime(), 0.0f, 1.0f);
  for (float* value : {&fadeValue, &fadeValueB, &fadeValueC}) *value -= *value * fade;
  regenerateUnhurtZombie();
  // The shake turns the view of the living body only, never the death camera that follows it.
  if (!camRot || weKilled || !isMine()) return;
  if (Ref<Camera> camera = Camera::main()) {
    SceneObject& eye = camera->object();
    eye.setLocalRotation(slerp(eye.localRotation(), *camRot, std::clamp(15 * frameTime(), 0.0f, 1.0f)));
  }
}

void PlayerDamage::onGui() {
  const Rect screen = Gui::screen();
  // Only the owner's own hits redden the screen; another body's fall or fire is no blood on it.
  if (isMine() && fadeValueB > 0.01f) {
    if (bloodyScreen) {
      Gui{.depth = 10, .color = kWhite.withAlpha(std::min(fadeValueB, 1.0f))}.drawTexture(screen, bloodyScreen);
    } else {
      Gui{.depth = 10, .color = Color{0.7f, 0, 0, std::min(fadeValueB, 1.0f) * kBloodWithoutPicture}}.fill(screen);
    }
  }
  float marker = fadeValue;
  if (isMine()) {
    marker = fadeValueC;
    showHealth();
  }
  if (marker < 0.01f) return;
  const Vec2 middle{std::floor(screen.width / 2), std::floor(screen.height / 2)};
  const Gui pen{.depth = 10, .color = kWhite.withAlpha(std::min(marker, 1.0f))};
  if (hitMarkTexture) {
    pen.drawTexture({middle.x - 13, middle.y - 13, 26, 26}, hitMarkTexture);
    return;
  }
  // Without a picture, four ticks round the middle.
  for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    pen.fill({middle.x + corner.x * 10 - 3, middle.y + corner.y * 10 - 3, 6, 6});
  }
}

// On foot the body's health, riding the vehicle's; a prop's body has no weapon display.
void PlayerDamage::showHealth() const {
  if (!rmm || !rmm->healthText) return;
  std::optional<float> shown;
  if (const Ref<AmmoDisplay> display = AmmoDisplay::instance) {
    if (display->mode == AmmoDisplayMode::Player) {
      shown = currentHp;
    } else if (const Ref<VehicleDamage> vehicle =
                   display->CurrentVehicle ? display->CurrentVehicle->get<VehicleDamage>() : nullptr) {
      shown = vehicle->Health;
    }
  } else if (isProp()) {
    shown = currentHp;
  }
  if (shown) rmm->healthText->setText(fmt::format(": {}", static_cast<int>(*shown)));
}

}  // namespace kelvard
