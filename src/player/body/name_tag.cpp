/*
 * Draws a name and a health bar over a body by projecting the tag's place to the screen each time
 * the interface is drawn. The name is fetched from the owner of the body's network view every
 * frame, and the health from the `PlayerDamage` on the body's root.
 */
#include "player/body/name_tag.h"

#include <algorithm>

#include "platform/net/network_view.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "player/body/player_damage.h"
#include "player/match_context.h"

namespace kelvard {

void DrawPlayerName::describe(Type<DrawPlayerName>& type) {
  type.field("positionDisplay", &DrawPlayerName::positionDisplay)
      .field("hpLine", &DrawPlayerName::hpLine)
      .field("hpStyle", &DrawPlayerName::hpStyle)
      .state("playerName", &DrawPlayerName::playerName);
}

void DrawPlayerName::onWake() {
  if (!positionDisplay) positionDisplay = object();
  pd = object().root().get<PlayerDamage>();
}

void DrawPlayerName::onFrame() {
  if (Ref<NetworkView> view = object().root().get<NetworkView>()) playerName = view->owner().nickName();
}

void DrawPlayerName::onGui() {
  Ref<Camera> camera = Camera::main();
  if (!camera || !pd || matchIsCovered()) return;
  const Vec3 point = camera->worldToScreen(positionDisplay->position());
  // Behind the camera the point would still project onto the screen.
  if (point.z <= 0) return;
  const float height = Gui::screen().height;
  // Raises the tag with distance: 30 pixels at depth 10, and 50 from about 17 on.
  const float lift = std::min(3 * point.z, 50.0f);
  const Gui tag{.depth = 2, .color = {0.1f, 0.9f, 0.5f, 1}, .style = hpStyle};
  tag.box({point.x - 100, height - point.y - 5 - lift, 200, 30}, playerName);
  const Color health = pd->currentHp > 60 ? kGreen : pd->currentHp > 30 ? Color{1, 0.92156863f, 0.015686275f, 1} : kRed;
  const Rect bar{point.x - pd->hp / 2, height - point.y + 25 - lift, pd->hp, 5};
  tag.box(bar);
  // One pixel for each point of health; a negative value would give a negative width.
  const Rect fill{bar.x, bar.y, std::max(pd->currentHp, 0.0f), bar.height};
  const Gui pen{.depth = 2, .color = health};
  hpLine ? pen.drawTexture(fill, hpLine) : pen.fill(fill);
}

}  // namespace kelvard
