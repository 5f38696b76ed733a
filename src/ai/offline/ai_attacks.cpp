/*
 * Runs an offline enemy's fighting as timed sequences that share `isAttacking` and `state`.
 * DoAttack takes the flag, then either hands over to Fire or winds up a blow while ToggleAttack
 * and Escape run beside it and release the flag. React parks `state` for a flinch and WaitForReact
 * puts it back. ApplyDamage lowers the health and, on the fatal hit, reports the kill, starts Die
 * and updates the streak and the account's totals.
 */
#include "ai/offline/ai.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/enemy_steps.h"
#include "ai/offline/enemy_types.h"
#include "ai/offline/random_texture.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "match/connect/connect_menu.h"
#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_agent.h"
#include "platform/storage/preference_store.h"
#include "player/hud/ammo_display.h"
#include "player/weapons/weapon_sync.h"

// How an offline enemy strikes, fires, flinches and dies.

namespace kelvard {
namespace {

constexpr float kStrikeSlack = 0.1f;  // seconds after a strike's clip before the next may start
constexpr float kShotGap = 0.1f;      // seconds between the shots of a burst
constexpr float kAfterReload = 2;     // seconds a soldier waits before its next burst
constexpr double kStreakWindow = 10;  // seconds between kills that keep a streak going
constexpr int kStreakSounds = 10;
constexpr int kEscapeChecks = 30;  // reach tests during a strike's wind-up

void playAt(const Asset<AudioClip>& clip, float volume, Vec3 position) {
  if (Audio::instance) Audio::instance->PlaySound(clip, volume, position);
}

}  // namespace

TimedSequence AI::DoAttack() {
  if (!objectToAttack || isAttacking) co_return;
  isAttacking = true;
  CrossFade("Attack");
  if (usesGuns) {
    start(Fire());
    co_return;
  }
  // ToggleAttack frees the enemy once the clip is over, even where this sequence leaves early
  // without clearing the flag. Escape calls the blow off if the target gets away during the
  // wind-up.
  start(ToggleAttack());
  start(Escape());
  co_await seconds(secondsToDoAttack);
  if (!navMeshAgent->isOnMesh()) co_return;
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (!display || state != States::Attack) {
    isAttacking = false;
    co_return;
  }
  const bool riding = static_cast<bool>(display->CurrentVehicle);
  // On foot the path left to walk decides first, and the straight line is measured again before
  // the damage. A target close by behind a wall, but far by path, is therefore not hit.
  const bool close = riding ? distanceToVehicle() <= stopping() : navMeshAgent->remainingDistance() < stopping();
  if (!close || !isAttacking) {
    isAttacking = false;
    co_return;
  }
  playAt(attackSound, soundVolume, object().position());
  if (!objectToAttack) co_return;
  const float reach = riding ? distanceToVehicle() : distance(object().position(), objectToAttack->position());
  if (riding ? reach > stopping() : reach >= stopping()) co_return;
  if (const Ref<SinglePlayerDamage> health = objectToAttack->get<SinglePlayerDamage>()) health->DoDamage(damage);
}

TimedSequence AI::Escape() {
  const float secs = secondsToDoAttack;
  // A wind-up of 0.6 seconds is tested about every 0.02. One failed test cancels the blow for
  // good, since coming back into reach doesn't set the flag again.
  for (float elapsed = 0; elapsed < secs; elapsed += secs / kEscapeChecks) {
    co_await seconds(secs / kEscapeChecks);
    const bool reach = state == States::Attack && AmmoDisplay::instance && objectToAttack && inReach();
    if (navMeshAgent->isOnMesh() && !reach) isAttacking = false;
  }
}

TimedSequence AI::ToggleAttack() {
  const Clip& strike = GetClip("Attack");
  co_await seconds(clipSeconds(animation.get(), strike) + kStrikeSlack);
  isAttacking = false;
}

TimedSequence AI::Fire() {
  const Ref<WeaponSync> gun = inChildren<WeaponSync>();
  // Three bullets take 0.3 seconds, because the gap follows the last shot too. The flag stays up
  // through the reload and the wait after it, so DoAttack refuses a new burst until then.
  for (int shot = 0; shot < bulletsPerSpree; ++shot) {
    if (gun) gun->Fire(true);
    co_await seconds(kShotGap);
  }
  CrossFade("Reload");
  co_await seconds(clipSeconds(animation.get(), GetClip("Reload")));
  co_await seconds(kAfterReload);
  isAttacking = false;
}

void AI::React() {
  if (health <= 0 || reactedOnce) return;
  // Saved before `nul` replaces it, or WaitForReact would have no state to resume.
  prevStat = state;
  state = States::nul;
  if (animation) animation->stop();
  navMeshAgent->isStopped = true;
  CrossFade("React");
  if (player) faceFlat(object(), player->position());
  playAt(hitReactSound, soundVolume, object().position());
  reactedOnce = true;
  start(WaitForReact());
}

TimedSequence AI::WaitForReact() {
  co_await seconds(clipSeconds(animation.get(), GetClip("React")));
  state = prevStat;
  navMeshAgent->isStopped = false;
}

void AI::ApplyDamage(int dmg) {
  if (!objectToAttack) {
    if (const Ref<AmmoDisplay> display = AmmoDisplay::instance) {
      state = States::Attack;
      objectToAttack = display->object().root();
      OnStartAttack();
      setStopping(orignStopDist);
    }
  }
  // A body already at zero ignores further hits, so one enemy isn't counted as two kills. From 100
  // health, hits of 40 leave 60, 20 and -20, and only the third gets past the checks below.
  if (health <= 0) return;
  health -= dmg;
  if (health > 0) return;
  if (const Ref<AiSpawner> spawner = AiSpawner::Instance()) spawner->CountKill();
  start(Die());
  playKillStreak();
  countKill();
}

void AI::playKillStreak() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!driver) return;
  const double now = localSeconds();
  int clip = 0;
  // The window runs from the previous kill, not from the streak's start. After a long pause, kills
  // at seconds 100, 105 and 112 use clips 0, 1 and 2. The eleventh in a row has index 10 and is
  // silent, though the streak still counts it.
  if (now - driver->timeLastKill > kStreakWindow) {
    driver->killstreak = 1;
  } else {
    clip = driver->killstreak;
    driver->killstreak += 1;
  }
  const Ref<GameResources> resources = GameResources::instance;
  if (resources && clip < kStreakSounds && clip < static_cast<int>(resources->KillSpreeClips.size()))
    playAt(resources->KillSpreeClips.at(clip), 1, Vec3(0));
  driver->timeLastKill = localSeconds();
}

void AI::countKill() {
  const Ref<Authentication> authentication = Authentication::instance;
  if (!authentication) return;
  Account& account = authentication->MyAccount;
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (settings && settings->enemyType == enemy_types::Zombies) {
    preferences().setInt(account_keys::KillZombie, ++account.KillZombieSp);
  } else {
    preferences().setInt(account_keys::KillSoldier, ++account.KillSoldierSp);
  }
}

TimedSequence AI::Die() {
  const Ref<randomTexture> looks = get<randomTexture>();
  const int texture = looks ? looks->activeTexture : 0;
  co_await endOfFrame();
  // The pose is copied before the enemy is destroyed, because the corpse is made afterwards.
  const Vec3 position = object().position();
  const Quat rotation = object().rotation();
  destroy(object());
  if (!ragdoll) co_return;
  // The corpse wears what the enemy wore.
  if (const Ref<randomTexture> corpse = instantiate(ragdoll, position, rotation)->get<randomTexture>())
    corpse->applyNewTexture(texture);
}

}  // namespace kelvard
