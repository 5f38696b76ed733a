/*
 * Moves the player through the start-up and menu scenes, mostly in answer to buttons. Loading goes
 * two ways: by a name that the button passes, or to the index after the current scene, following a
 * timed wait. The waits are sequences started by the components, so frames go on while they run.
 * The nickname panel and the menu camera stand apart from the loaders and share no state with
 * them.
 */
#include "core/menus/front_end.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/ads_service.h"
#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/application.h"
#include "platform/scene/clock.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

/// What the nickname panel keeps; nothing reads it yet.
constexpr std::string_view kNickname = "Nickname";
// Both bounds are inclusive and are compared with `size()`, which counts bytes.
constexpr size_t kShortestNickname = 3, kLongestNickname = 12;

// The current index is read at the call, after the caller's wait, not when the wait began.
void loadNextInList() { scenes().load(scenes().currentIndex() + 1); }

}  // namespace

TimedSequence loadingFirst::loadNextLater() {
  co_await seconds(5);
  loadNextInList();
}

void menu::describe(Type<menu>& type) {
  type.field("loading", &menu::loading);
  type.method("PlayGame", &menu::PlayGame);
}

void menu::onFirstFrame() {
  if (loading) loading->setActive(false);
}

TimedSequence menu::play() {
  if (loading) loading->setActive(true);
  co_await seconds(1);
  loadNextInList();
}

void loadScene::describe(Type<loadScene>& type) {
  type.method("loadNextScene", &loadScene::loadNextScene).method("showBannerr", &loadScene::showBannerr);
}

void loadScene::loadNextScene(std::string name) { scenes().load(name); }
void loadScene::showBannerr() { AdsService::instance().showBanner(); }

void LoadSceneManager::describe(Type<LoadSceneManager>& type) {
  type.method("LoadSceneName", &LoadSceneManager::LoadSceneName);
}

void LoadSceneManager::LoadSceneName(std::string scenename) { scenes().load(scenename); }

void Loadingsdk::describe(Type<Loadingsdk>& type) {
  type.field("async", &Loadingsdk::async)
      .field("LoadingText", &Loadingsdk::LoadingText)
      .field("timeTextChange", &Loadingsdk::timeTextChange)
      .field("texts", &Loadingsdk::texts)
      .state("i", &Loadingsdk::i);
  type.method("ActivateScene", &Loadingsdk::ActivateScene);
}

TimedSequence Loadingsdk::cycle() {
  // With no texts the loop below would take its `else` branch for ever without reaching a wait.
  if (texts.empty()) co_return;
  for (;;) {
    // `i` moves on before it is used, so from 0 with three texts the order is 1, 2, 0, 1. At the
    // end it falls to -1 and the next pass shows text 0 at once, with no extra wait. The cast
    // keeps the comparison signed, which -1 needs.
    if (i < static_cast<int>(texts.size()) - 1) {
      ++i;
      if (LoadingText) LoadingText->setText(texts[static_cast<size_t>(i)]);
      co_await seconds(timeTextChange);
    } else {
      i = -1;
    }
  }
}

void OpenLinkAndQuit::Open(std::string url) {
  openUrl(url);
  application().quit();
}

void QuitAndroid::Quit() { application().quit(); }

void QuitOnEscapeOrBack::onFrame() {
  if (TouchInput::wasPressed(Key::Escape)) application().quit();
}

void EnterNicknameUI2::describe(Type<EnterNicknameUI2>& type) {
  type.field("inputField", &EnterNicknameUI2::inputField);
  type.method("EnterBtn", &EnterNicknameUI2::EnterBtn);
}

void EnterNicknameUI2::EnterBtn() {
  if (!inputField) return;
  const std::string& name = inputField->text();
  // True for an empty name as well. The letters are taken as `unsigned char` because
  // `std::isspace` is undefined for negative values other than EOF.
  const bool blank = std::ranges::all_of(name, [](unsigned char letter) { return std::isspace(letter) != 0; });
  // A refused name leaves the panel open and the stored name as it was. Blanks around a name count
  // towards its length and are stored with it.
  if (blank || name.size() < kShortestNickname || name.size() > kLongestNickname) return;
  preferences().setString(kNickname, name);
  object().setActive(false);
}

void CameraViewMenuCar::describe(Type<CameraViewMenuCar>& type) {
  type.field("cameraRotateSpeed", &CameraViewMenuCar::cameraRotateSpeed)
      .field("vehicleRoot", &CameraViewMenuCar::vehicleRoot)
      .state("x", &CameraViewMenuCar::x)
      .state("y", &CameraViewMenuCar::y);
}

void CameraViewMenuCar::onFrame() {
  const float delta = frameTime();
  // The default speed of 5 aims at 5 * 0.02 = 0.1 degrees a frame. The clamp keeps a long frame
  // from overshooting: 0.5 seconds would give a share of 1.5 and is held to 1. This runs before
  // the camera check, so the turn eases in even while there is nothing to rotate.
  x = lerp(x, cameraRotateSpeed * 0.02f, std::clamp(delta * 3, 0.0f, 1.0f));
  const Ref<Camera> camera = Camera::main();
  if (!camera || !vehicleRoot) return;
  camera->fieldOfView = lerp(camera->fieldOfView, 60.0f, std::clamp(delta, 0.0f, 1.0f));
  camera->object().rotateAround(vehicleRoot->position(), kUp, x);
}

}  // namespace kelvard
