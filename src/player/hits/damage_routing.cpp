/*
 * Routes the damage of a bullet's hit to whatever it struck. routeDamage tries the local player's
 * body first, then a vehicle, an offline enemy, a room enemy and last another player's body, and
 * the first match ends the search. The handlers then ask who fired, the mode and the teams before
 * they pass the damage on, so a hit may well end without harm.
 */
#include "ai/offline/enemy_hits.h"
#include "ai/room/room_enemies.h"
#include "match/director/mode_rules.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/gates/hud_widgets.h"
#include "player/hits/bullet.h"
#include "player/match_context.h"
#include "player/tags.h"
#include "vehicles/network/vehicle_damage.h"

// What a bullet's hit does, by what it hit, who fired it and the match's mode. Enemies and vehicles join this
// routing when they are brought in; a player body is reached through its hit boxes.

namespace kelvard {
namespace {

constexpr std::string_view kZombieKnife = "KnifeDamageZ(Clone)";

bool isOneOf(const std::string& mode, std::initializer_list<std::string_view> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

/// Once no human is left, the zombies may claw each other until the wait for a returning human runs out.
bool zombiesTurnOnEachOther() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!director || !director->isNoHumans) return false;
  const float elapsed = static_cast<float>(network().time()) - director->referenceTime;
  // With a doomsday of 10 and a zombieLastTime of 2, this holds until 10 + 2 * 60 = 130 have
  // elapsed since referenceTime.
  return elapsed < director->doomsday + director->zombieLastTime * 60;
}

}  // namespace

void Bullet::routeDamage(const Hit& hit) {
  const bool onLocalBody = hit.object().tag() == kPlayerTag;
  // Settled before doDamage is asked, so an enemy's bullet can wound this player without that
  // flag. The player's own shot on the own body ends at the next line.
  if (onLocalBody && !firedByPlayer) hitLocalBody(hit);
  if (onLocalBody || !doDamage) return;
  if (Ref<VehicleDamage> vehicle = hit.object().inParents<VehicleDamage>()) return hitVehicle(*vehicle, hit);
  if (strikeOfflineEnemy(hit.object(), singleplayerAiModeDamage, singleplayerAiModeHeadshotDamage)) return;
  if (strikeRoomEnemy(hit.object(), singleplayerAiModeDamage, singleplayerAiModeHeadshotDamage, firedByPlayer)) return;
  if (isPlayerBody(hit.object())) hitPlayer(hit);
}

// The sound comes before the checks, so it also plays for hits that cost the vehicle nothing. An
// enemy's shot skips the rider check and names no player; the local player's must hit a vehicle
// ridden against us and is credited. Without a director just the floating money is left out.
void Bullet::hitVehicle(VehicleDamage& vehicle, const Hit& hit) {
  playSoundAt(VehicleHitSound, hit.point);
  if (!inRoomMatch()) return;
  if (firedByAi) return vehicle.ApplyDamage(static_cast<float>(damage));
  if (!firedByPlayer || !ridesAgainstUs(vehicle)) return;
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) {
    showFloatingMoney(vehicle.object(), singleplayerAiModeHeadshotDamage, director->floatingDamageTextTemplate,
                      director->canvas);
  }
  vehicle.ApplyDamage(static_cast<float>(damage), network().localPlayer());
}

void Bullet::hitLocalBody(const Hit& hit) {
  if (!firedByAi) return;
  if (inOfflineMatch()) return woundOfflinePlayer(hit.object(), damageIfImFiredByAI);
  if (!inRoomMatch()) return;
  // In these modes an enemy's bullet ends here, with no damage requested.
  if (isOneOf(matchMode(), {modes::Zombies, modes::YouVsZombie, modes::WaveZombies, modes::ClearArea})) return;
  requestEnemyDamage(hit.object().root(), static_cast<float>(damage));
}

void Bullet::hitPlayer(const Hit& hit) {
  playSoundAt(HitSound, hit.point);
  const SceneObject& root = hit.object().root();
  const std::string mode = matchMode();
  const std::string mine = localTeam();
  const std::string theirs = teamOfBody(root);
  const auto throughHitBoxes = [&] { damageNearestHitBox(hit.object(), static_cast<float>(damage)); };
  // Modes not named in this method fall through to the hit boxes at the end, with no team check
  // here.
  if (isOneOf(mode, {modes::WaveZombies, modes::YouVsZombie, modes::YouVsSoldier, modes::ClearArea})) return;
  if (mode == modes::Zombies) {
    if (!firedByPlayer) return;
    const bool zombieBlow = object().name() == kZombieKnife;
    if (zombieBlow && zombiesTurnOnEachOther() && mine == teamTwo() && theirs == teamTwo()) {
      return requestBodyDamage(root, static_cast<float>(damage));
    }
    // The knife works from team two on team one, and other shots from team one on team two. A
    // team-two knife on team two gets here once the window above has closed, and does nothing.
    if (zombieBlow ? mine == teamTwo() && theirs == teamOne() : mine == teamOne() && theirs == teamTwo()) {
      throughHitBoxes();
    }
    return;
  }
  if (mode == modes::PropHunt) {
    // Takes damage on the body's root, so the part that was struck makes no difference.
    if (mine == teamOne() && theirs == teamTwo()) requestBodyDamage(root, static_cast<float>(damage));
    return;
  }
  throughHitBoxes();
}

void Bullet::endOfHit(const Hit& hit) {
  noteBarrierHit(hit.object());
  NewDestroy(object(), 1);
}

}  // namespace kelvard
