/*
 * Projects world points onto the screen through the main camera for hit texts and markers, and
 * runs a ticker, a countdown, a map vote, a spinner, start-up gates and a pointing arrow.
 * showFloatingText makes a label under the canvas, gives it the struck object as anchor and
 * records it in the director's list; FloatingText then moves, fades and destroys itself without
 * touching that list, so the next call prunes it. Votes live in the players' network properties,
 * not in the buttons, so each button counts from the same shared state. Ticker and countdown are
 * sequences started on enabling, while markers and arrow follow their targets frame by frame.
 */
#include "match/gates/hud_widgets.h"

#include <fmt/format.h>

#include "match/connect/connect_menu.h"
#include "match/director/mode_rules.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/math/random.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/rectangle.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

constexpr int kMostFloatingTexts = 3;
// This has to match the height that one line takes in the column, because the slide ends by
// removing the top line and putting the padding back to 0.
constexpr float kNewsStep = 50;             // canvas units that the ticker scrolls for each line
constexpr float kHidden = 0.1f;             // a floating text this faint is gone
constexpr float kEyeBelowTop = 0.2f;        // metres from the top of the player's capsule to the eyes
constexpr std::string_view kVote = "Vote";  // the map that a player voted for

/// Where the main camera shows a world point, if it is in front of it.
std::optional<Vec2> onScreen(Vec3 point) {
  const Ref<Camera> camera = Camera::main();
  if (!camera) return std::nullopt;
  const Vec3 shown = camera->worldToScreen(point);
  // A point behind the camera would still yield an x and a y, so depth is tested first. A point
  // past the screen's edge is returned as it is; isVisible makes its own test against the edges.
  if (shown.z <= 0) return std::nullopt;
  return Vec2(shown.x, shown.y);
}

}  // namespace

void FloatingText::describe(Type<FloatingText>& type) {
  type.field("anchorGo", &FloatingText::anchorGo)
      .field("speed", &FloatingText::speed)
      .field("fadeSpeed", &FloatingText::fadeSpeed)
      .field("offsetDistance", &FloatingText::offsetDistance);
}

void FloatingText::onWake() {
  // Apart from `dice()`, so that showing a hit never changes how a match goes.
  static Static<Random> drift;
  // The offset is fixed here, so a later change of offsetDistance has no effect on this text. With
  // y never negative and z 0, the drift goes up or sideways in the world's XY plane: (30, 40)
  // becomes (0.6, 0.8) at a distance of 1. Both draws can be 0, and a zero vector has no direction
  // to normalize, hence the straight-up fallback.
  const Vec3 direction(static_cast<float>(drift->range(-359, 358)), static_cast<float>(drift->range(0, 358)), 0);
  finalOffset_ = length(direction) > 0 ? normalize(direction) * offsetDistance : Vec3(0, offsetDistance, 0);
}

void FloatingText::onPhysicsStep() {
  const float step = frameTime();
  const auto shown = anchorGo ? onScreen(anchorGo->position() + currentOffset_) : std::nullopt;
  if (!anchorGo || !Camera::main()) return destroy(object());
  // Each step removes a share of what is left, so the fade slows down and needs kHidden to end it.
  // With a fadeSpeed of 1 and steps of 0.02 s, 98% stays each time, and the text goes after 114
  // steps, about 2.3 seconds.
  alpha_ = std::clamp(alpha_ - alpha_ * fadeSpeed * step, 0.0f, 1.0f);
  if (const Ref<CanvasGroup> fade = get<CanvasGroup>()) fade->alpha = alpha_;
  // While the anchor is behind the camera the label keeps its last place but goes on fading, so it
  // still ends on time.
  if (const Ref<Rectangle> place = get<Rectangle>(); place && shown) place->setScreenPosition(*shown);
  currentOffset_ = lerp(currentOffset_, finalOffset_, std::clamp(speed * step, 0.0f, 1.0f));
  if (alpha_ < kHidden) destroy(object());
}

void showFloatingMoney(SceneObject& struck, int amount, const Template& text, const Ref<SceneObject>& canvas) {
  showFloatingText(struck, fmt::format("+ ${}", amount), text, canvas);
}

void showFloatingText(SceneObject& struck, const std::string& shown, const Template& text,
                      const Ref<SceneObject>& canvas) {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!director || !text || !canvas || !Camera::main()) return;
  // Floaters that have destroyed themselves leave empty references behind. They must go before the
  // count, or three old texts would block every later one.
  std::erase_if(director->floaters, [](const Ref<SceneObject>& floater) { return !floater; });
  if (std::ssize(director->floaters) >= kMostFloatingTexts) return;
  const Ref<SceneObject> floater = instantiate(text, {.parent = canvas});
  if (const Ref<FloatingText> drift = floater->get<FloatingText>()) drift->anchorGo = struck;
  if (const Ref<Text> label = floater->inChildren<Text>(Inactive::Include)) label->setText(shown);
  // The label is placed at once, since its own first placing waits for a physics step and it would
  // otherwise start at the template's position.
  if (const auto shown = onScreen(struck.position())) {
    if (const Ref<Rectangle> place = floater->get<Rectangle>()) place->setScreenPosition(*shown);
  }
  director->floaters.push_back(floater);
}

void FloatingImage::describe(Type<FloatingImage>& type) {
  type.field("anchorGo", &FloatingImage::anchorGo)
      .field("offset", &FloatingImage::offset)
      .field("DontShowWhenBlocked", &FloatingImage::DontShowWhenBlocked);
}

void FloatingImage::onFirstFrame() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (director && director->canvas) object().setParent(director->canvas);
}

void FloatingImage::onFrame() {
  if (!anchorGo) return destroy(object());
  if (!anchorGo->isActive()) return object().setActive(false);
  const bool visible = isVisible();
  show(visible);
  if (!visible) return;
  if (const auto shown = onScreen(anchorGo->position() + offset)) {
    if (const Ref<Rectangle> place = get<Rectangle>()) place->setScreenPosition(*shown);
  }
}

// The marker counts as in view when at least one corner of the anchor's bounds is on the screen;
// an anchor without a collider is tested as a single point. An object so near that all its corners
// lie off the screen therefore counts as out of view.
bool FloatingImage::isVisible() const {
  const Ref<Camera> camera = Camera::main();
  const Ref<Collider> shape = anchorGo->get<Collider>();
  if (!camera) return false;
  const Bounds box = shape ? shape->bounds() : Bounds{anchorGo->position(), anchorGo->position()};
  const Rect screen = Gui::screen();
  bool inView = false;
  for (int corner = 0; corner < 8 && !inView; ++corner) {
    // The three bits of the counter choose min or max on each axis: corner 5, binary 101, is max
    // x, min y, max z.
    const Vec3 point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z);
    const Vec3 shown = camera->worldToScreen(point);
    inView = shown.z > 0 && shown.x >= 0 && shown.x <= screen.width && shown.y >= 0 && shown.y <= screen.height;
  }
  if (!inView || !DontShowWhenBlocked) return inView;
  const Ref<PlayerNetworkController> me = PlayerNetworkController::myPlayer;
  if (!me) return false;
  const Ref<CharacterController> capsule = me->get<CharacterController>();
  const Vec3 from = anchorGo->position() + offset;
  const Vec3 eyes = me->object().position() + Vec3(0, (capsule ? capsule->height() : 0) - kEyeBelowTop, 0);
  // The ray runs from the marker to the local player's eyes, so the first thing it meets must
  // belong to a player. A wall in between hides the marker, and so does a ray that meets nothing.
  // Another player in the way does not hide it, since only the root's tag is compared.
  const auto hit = physics().raycast(from, normalize(eyes - from));
  return hit && hit->object().root().tag() == "Player";
}

// Hiding works on the picture's opacity and the children, and leaves the marker's own object
// active, so that onFrame keeps running and can show it again.
void FloatingImage::show(bool shown) {
  if (const Ref<Image> picture = get<Image>()) picture->color = Color(picture->color).withAlpha(shown ? 1 : 0);
  for (const Ref<SceneObject>& child : object().children()) child->setActive(shown);
}

void FloatAwayAndDieUI::describe(Type<FloatAwayAndDieUI>& type) {
  type.field("lifeExpecancyInSeconds", &FloatAwayAndDieUI::lifeExpecancyInSeconds)
      .field("lifeExpecancyInPixelsOrWhatever", &FloatAwayAndDieUI::lifeExpecancyInPixelsOrWhatever)
      .field("speed", &FloatAwayAndDieUI::speed);
}

TimedSequence FloatAwayAndDieUI::floatAway() {
  co_await seconds(lifeExpecancyInSeconds);
  const Ref<Rectangle> place = get<Rectangle>();
  if (!place) co_return destroy(object());
  // The target is taken after the wait, so it starts from wherever the object stands by then. By
  // default it rises 30 units at 8 a second, 3.75 seconds on top of the 5 it waited.
  const Vec2 target = place->offset + Vec2(0, lifeExpecancyInPixelsOrWhatever);
  // The loop ends only on arrival, so speed must be above 0 whenever there is a height to rise.
  while (distance(place->offset, target) > 1e-5f) {
    const Vec3 moved = moveTowards(Vec3(place->offset, 0), Vec3(target, 0), speed * frameTime());
    place->offset = Vec2(moved);
    co_await nextFrame();
  }
  destroy(object());
}

void BBCNewsReel::describe(Type<BBCNewsReel>& type) {
  type.field("lifeTime", &BBCNewsReel::lifeTime).field("news", &BBCNewsReel::news).field("line", &BBCNewsReel::line);
}

void BBCNewsReel::onEnable() {
  if (news.empty() || !line) return;
  // Its sequence ends whenever the ticker is hidden, and begins again with the line that was showing.
  if (object().children().empty()) {
    addLine();
    // The second line stands below the first, ready to come into the window during the first
    // slide.
    addLine();
  }
  start(cycle());
}

void BBCNewsReel::addLine() {
  // The index wraps before use, so the news repeats from the start and a list of one shows the
  // same line again. The list must not be empty, which onEnable checks.
  if (index_ >= news.size()) index_ = 0;
  const Ref<SceneObject> shown = instantiate(line, {.parent = object()});
  if (const Ref<Text> text = shown->inChildren<Text>(Inactive::Include)) text->setText(news[index_]);
  ++index_;
}

TimedSequence BBCNewsReel::cycle() {
  const Ref<Layout> column = get<Layout>();
  if (!column) co_return;
  // A ticker hidden in the middle of a slide leaves the padding part way, so each start puts it
  // back.
  column->padding.top = 0;
  for (;;) {
    co_await seconds(lifeTime);
    // The top line slides out of the ticker's window a unit a step, and the next news comes in at the bottom.
    while (column->padding.top > -kNewsStep) {
      column->padding.top -= 1;
      co_await nextPhysicsStep();
    }
    const std::vector<Ref<SceneObject>> lines = object().children();
    // The old line is removed immediately and the padding reset in the same step, so the lines
    // below keep their place on the screen instead of jumping by a line.
    if (!lines.empty()) destroyNow(*lines.front());
    column->padding.top = 0;
    addLine();
  }
}

void Timer::describe(Type<Timer>& type) { type.field("timeToStartAt", &Timer::timeToStartAt); }

TimedSequence Timer::countDown() {
  // Starting at 3 the label reads 3, 2, 1 for a second each, and 0 is never shown. A start of 0 or
  // less hides the object at once.
  for (int left = timeToStartAt; left > 0; --left) {
    if (const Ref<Text> label = get<Text>()) label->setText(fmt::to_string(left));
    co_await seconds(1);
  }
  object().setActive(false);
}

void VoteForMap::describe(Type<VoteForMap>& type) {
  type.field("mapName", &VoteForMap::mapName)
      .field("voteCountText", &VoteForMap::voteCountText)
      .field("tickImage", &VoteForMap::tickImage);
  type.method("VoteForThisMap", &VoteForMap::VoteForThisMap);
}

void VoteForMap::VoteForThisMap() { network().playerProperties().set(kVote, mapName); }

// Each result screen is a new vote: the one cast at the last has had its say.
void VoteForMap::onEnable() {
  if (network().inRoom() && !network().playerProperties().getString(kVote).empty())
    network().playerProperties().set(kVote, std::string());
}

void VoteForMap::onFrame() {
  if (tickImage) tickImage->setActive(network().playerProperties().getString(kVote) == mapName);
  if (!voteCountText) return;
  // Each player holds a single "Vote", so choosing another map moves the vote rather than adding
  // one. The count is taken afresh each frame and so drops the votes of players who are no longer
  // listed.
  const auto votes = std::ranges::count_if(network().players(), [&](const NetworkPlayer& player) {
    return player.properties().getString(kVote) == mapName;
  });
  voteCountText->setText(fmt::to_string(votes));
}

// The turn goes by frames and not by time: at 60 frames a second a full circle takes 6 seconds.
void ReloadingSpriteBehaviour::onFrame() {
  object().setLocalRotation(object().localRotation() * rotationAbout(kForward, 1));
}

void DisableIfNotMaster::onFirstFrame() {
  // What decides is ownership of the root's view, not being the room's master. A root without a
  // view counts as not owned, and the test runs once, so a later change of owner is not followed.
  const Ref<NetworkView> view = object().root().get<NetworkView>();
  if (!view || !view->isMine()) object().setActive(false);
}

void PlayIfOfflineAndNotWave::onFirstFrame() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // The whole object goes, not just its music. Offline without any settings object, the music
  // still plays.
  if (network().inRoom() || (settings && settings->gameMode == offline_modes::SpWave)) return destroy(object());
  if (const Ref<AudioSource> music = get<AudioSource>()) music->play();
}

void r_ArrowController::describe(Type<r_ArrowController>& type) {
  type.field("m_Arrow", &r_ArrowController::m_Arrow)
      .field("m_Target", &r_ArrowController::m_Target)
      .field("tags", &r_ArrowController::tags)
      .field("m_FollowOption", &r_ArrowController::m_FollowOption);
  type.method("SetLookAtTarget", &r_ArrowController::SetLookAtTarget);
}

void r_ArrowController::onFrame() {
  if (!tags.empty()) takeNearestTagged();
  if (m_Target && m_Arrow) pointAlong(m_Target->position() - origin());
}

void r_ArrowController::takeNearestTagged() {
  const Vec3 from = origin();
  // The search starts from the present target's distance, so a candidate replaces it only by being
  // strictly nearer, and a tie keeps the arrow steady. Squared lengths order the same way as
  // lengths and spare the roots.
  float nearest = m_Target ? lengthSquared(m_Target->position() - from) : std::numeric_limits<float>::infinity();
  for (const std::string& tag : tags) {
    for (const Ref<SceneObject>& candidate : findAllWithTag(tag)) {
      const float distance = lengthSquared(candidate->position() - from);
      if (distance < nearest) nearest = distance, m_Target = candidate;
    }
  }
}

bool r_ArrowController::onScreen() const { return m_Arrow && m_Arrow->inParents<Canvas>(); }

// An arrow under a canvas has a position in the interface, not in the world, so directions are
// measured from the main camera instead.
Vec3 r_ArrowController::origin() const {
  if (onScreen()) {
    const Ref<Camera> camera = Camera::main();
    return camera ? camera->object().position() : Vec3(0);
  }
  return m_Arrow ? m_Arrow->position() : object().position();
}

void r_ArrowController::pointAlong(Vec3 toward) {
  // A direction this short, under 0.0001 units, gives no reliable heading, so the arrow keeps its
  // last angle.
  if (!m_Arrow || lengthSquared(toward) < 1e-8f) return;
  const Vec3 look = toEuler(lookRotation(toward));
  if (onScreen()) {
    // Straight up on the screen is straight ahead; a turn about Z is anticlockwise, so a target on the right turns
    // the arrow the other way.
    const Ref<Camera> camera = Camera::main();
    const float heading = camera ? camera->object().eulerAngles().y : 0;
    // With the camera heading 90 and the target at 120, the angle is -30: 30 degrees clockwise, to
    // the right.
    m_Arrow->setLocalEulerAngles({0, 0, heading - look.y});
    return;
  }
  const bool pitch = m_FollowOption != m_FollowMode::Horizontal, yaw = m_FollowOption != m_FollowMode::Vertical;
  m_Arrow->setEulerAngles({pitch ? look.x : 0, yaw ? look.y : 0, 0});
}

}  // namespace kelvard
