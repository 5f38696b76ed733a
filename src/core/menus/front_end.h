#pragma once

#include <string>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"

// The small parts of the start-up and menu scenes: loaders, a loading text, press relays, quit and link buttons, a
// nickname panel and a camera that circles a vehicle.

namespace kelvard {

/// Five seconds after its first frame, loads the scene after this one in the settings' list.
class loadingFirst final : public Component {
 public:
  static void describe(Type<loadingFirst>&) {}

 private:
  void onFirstFrame() override { start(loadNextLater()); }
  TimedSequence loadNextLater();
};

/// A start button's menu: `PlayGame` shows `loading` and a second later loads the next scene of the list.
class menu final : public Component {
 public:
  Ref<SceneObject> loading;

  void PlayGame() { start(play()); }

  static void describe(Type<menu>& type);

 private:
  void onFirstFrame() override;
  TimedSequence play();
};

/// Buttons that load a scene by name, and show the banner.
class loadScene final : public Component {
 public:
  void loadNextScene(std::string name);
  void showBannerr();

  static void describe(Type<loadScene>& type);
};

/// Loads a scene by name, for a button. Also registered as `LoadSceneManSdk`.
class LoadSceneManager final : public Component {
 public:
  void LoadSceneName(std::string scenename);

  static void describe(Type<LoadSceneManager>& type);
};

/// Cycles `LoadingText` through `texts`, one every `timeTextChange` seconds, from the first again after the last.
/// Also registered as `LoadingAnimTxt`.
class Loadingsdk final : public Component {
 public:
  bool async = false;
  Ref<Text> LoadingText;
  float timeTextChange = 0.5f;  // seconds
  std::vector<std::string> texts;
  int i = 0;

  /// Lets a held load finish; there is none unless a scene holds one.
  void ActivateScene() {}

  static void describe(Type<Loadingsdk>& type);

 private:
  void onFirstFrame() override { start(cycle()); }
  TimedSequence cycle();
};

/// Runs `OnPress` when a finger or the mouse goes down on it, before it is let go. Also registered as
/// `PressHandlerSdk` and `PressHandler_5_6`.
class PressHandler final : public Component, public PointerListener {
 public:
  Event OnPress;

  static void describe(Type<PressHandler>& type) { type.field("OnPress", &PressHandler::OnPress); }

 private:
  void onPointerDown(const PointerEvent&) override { OnPress.invoke(); }
};

/// Opens a web address in the browser, then quits.
class OpenLinkAndQuit final : public Component {
 public:
  void Open(std::string url);

  static void describe(Type<OpenLinkAndQuit>& type) { type.method("Open", &OpenLinkAndQuit::Open); }
};

/// Quits the game, for a button. Also registered as `ApplicationManager`.
class QuitAndroid final : public Component {
 public:
  void Quit();

  static void describe(Type<QuitAndroid>& type) { type.method("Quit", &QuitAndroid::Quit); }
};

/// Quits the game when Escape or the back key goes down.
class QuitOnEscapeOrBack final : public Component {
 public:
  static void describe(Type<QuitOnEscapeOrBack>&) {}

 private:
  void onFrame() override;
};

/// The nickname panel of the newer menu: a name of 3 to 12 letters, not only blanks, is kept and the panel goes.
class EnterNicknameUI2 final : public Component {
 public:
  Ref<InputField> inputField;

  void EnterBtn();

  static void describe(Type<EnterNicknameUI2>& type);
};

/// A menu camera that circles `vehicleRoot`, easing into its turn and its field of view.
class CameraViewMenuCar final : public Component {
 public:
  float cameraRotateSpeed = 5;
  Ref<SceneObject> vehicleRoot;
  float x = 0;  // degrees a frame, now
  float y = 0;

  static void describe(Type<CameraViewMenuCar>& type);

 private:
  void onFrame() override;
};

}  // namespace kelvard
