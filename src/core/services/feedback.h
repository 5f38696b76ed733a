#pragma once

#include <string_view>

#include "platform/ui/text.h"

namespace kelvard {

/// The one-line popup that lives for the whole run.
class Feedback final : public Component {
 public:
  /// Seconds a popup shows: a wait that a scene change ends, and a notice or a failure.
  static constexpr float kUntilSceneChange = 1000;
  static constexpr float kNoticeTime = 10;

  static inline Static<Ref<Feedback>> instance;

  Ref<SceneObject> FeedbackObj;
  /// The spinner. Callers switch it on before a connection or a scene change.
  Ref<SceneObject> Loading;
  Ref<Text> FeedbackText;

  /// Shows `msg`, letter for letter, for `duration` game seconds. Without a popup in the game, nothing happens.
  static void ShowPopup(std::string_view msg, float duration);
  /// `origin` gets the message "OnPopupHidden" when the popup hides by time.
  static void ShowPopup(std::string_view msg, float duration, const Ref<Component>& origin);
  static void ClosePopup();
  /// Closes the popup and stops the spinner.
  static void CloseWaiting();

  static void describe(Type<Feedback>& type);

 private:
  void onWake() override;
  void onFrame() override;

  float timer = 0;
  float hideAt = 0;
  Ref<Component> LastEventListener;
};

}  // namespace kelvard
