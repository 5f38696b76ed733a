/*
 * Creates promotion views from the templates named in the settings and reports how a rewarded clip
 * ended. The service fills in a new view's private fields; from then on the view counts down by
 * itself, and its `Close` destroys it and calls the handler. The service keeps a reference to the
 * banner only.
 */
#include "platform/ads/ads_service.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/content/settings.h"
#include "platform/scene/clock.h"
#include "platform/scene/objects.h"

namespace kelvard {
namespace {

// Gives none if no template has that name, which callers take as "not shown". The view outlives
// scene loads, so it has to be destroyed explicitly.
Ref<SceneObject> showView(const std::string& name) {
  const Template view = Template::find(name);
  if (!view) return {};
  const Ref<SceneObject> shown = instantiate(view);
  keepAcrossLoads(*shown);
  return shown;
}

}  // namespace

AdsService& AdsService::instance() {
  static Static<AdsService> service;
  return *service;
}

bool AdsService::bannerAvailable() const {
  return initialised_ && static_cast<bool>(Template::find(settings<AdSettings>().banner));
}

void AdsService::showBanner() {
  // A banner that is already up is kept, so repeated calls don't stack a second one.
  if (!banner_ && bannerAvailable()) banner_ = showView(settings<AdSettings>().banner);
}

void AdsService::hideBanner() {
  if (banner_) destroy(*banner_);
  // Cleared so that `showBanner` can build a new one.
  banner_ = {};
}

bool AdsService::showInterstitial() {
  const AdSettings& rules = settings<AdSettings>();
  const double now = realTime();
  // A negative time means none has been shown yet. With both limits at 300, one shown at 310 s
  // blocks a request at 500 s, and the next can come from 610 s.
  if (now < rules.quietSeconds || (lastInterstitial_ >= 0 && now - lastInterstitial_ < rules.interstitialGap)) {
    return false;
  }
  // A missing template returns before the time is noted, so a failed attempt doesn't start the
  // gap.
  if (!showView(rules.interstitial)) return false;
  lastInterstitial_ = now;
  return true;
}

void AdsService::showRewardedVideo(std::function<void(bool)> onDone) {
  const Ref<SceneObject> shown = showView(settings<AdSettings>().rewarded);
  if (!shown) {
    if (onDone) onDone(false);
    return;
  }
  AdView& view = *shown->get<AdView>();
  view.rewarded_ = true;
  view.left_ = settings<AdSettings>().clipSeconds;
  view.onDone_ = std::move(onDone);
}

void AdView::describe(Type<AdView>& type) {
  type.field("countdown", &AdView::countdown).field("closeLabel", &AdView::closeLabel);
  type.method("Close", &AdView::Close);
}

void AdView::onFrame() {
  if (!rewarded_) return;
  left_ = std::max(0.0f, left_ - realFrameTime());
  if (countdown) {
    // Rounded up, so 14.2 s left reads as 15 and the count doesn't show 0 while time remains.
    countdown->setText(left_ > 0 ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(left_)))
                                 : std::string("Reward earned"));
  }
  if (closeLabel) closeLabel->setText(left_ > 0 ? "Skip" : "Collect reward");
}

void AdView::Close() {
  // Read before the object is destroyed. A view that isn't rewarded never counts as watched.
  const bool watched = rewarded_ && left_ <= 0;
  // Handed over first: a handler may open another promotion.
  auto done = std::exchange(onDone_, {});
  destroy(object());
  if (done) done(watched);
}

}  // namespace kelvard
