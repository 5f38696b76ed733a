#pragma once

#include <string>

#include "platform/scene/objects.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// The in-match notices: a timed one with an optional countdown, a timed coloured line, and the line that tells why a
// scoreboard has no rows.

namespace kelvard {

/// A timed notice, with a whole-second countdown if asked.
class IngameFeedback final : public Component {
 public:
  static inline Static<Ref<IngameFeedback>> instance;

  bool IsOpened = true;
  Ref<Image> image;
  Ref<Text> text;
  Ref<Text> count;
  bool withCount = false;
  int lastCountValue = 0;
  float timer = 0;  // seconds left

  static void describe(Type<IngameFeedback>& type);
  void ShowFeedback(std::string msg, float duration);
  void ShowFeedbackWithCounting(std::string msg, float duration);
  void CloseFeedback() { timer = 0; }
  void SetCountText();

 private:
  void onWake() override { instance = this; }
  void onFrame() override;
  void showParts(bool shown);
};

/// A timed coloured line on the text beside it.
class PopupInfoMessage final : public Component {
 public:
  static inline Static<Ref<PopupInfoMessage>> instance;

  float timer = 2;  // what the scene sets becomes every message's time
  float defaultTime = 2;

  static void describe(Type<PopupInfoMessage>& type);
  void ShowMessage(std::string msg, Color color);

 private:
  void onWake() override;
  void onFrame() override;
};

/// Shows `notice` while `rows` holds no rows: a board lists only players who have taken the field, so before anyone
/// has, it says so instead of standing empty.
class EmptyRowsNotice final : public Component {
 public:
  Ref<SceneObject> rows, notice;

  static void describe(Type<EmptyRowsNotice>& type);

 private:
  void onEnable() override { afterFrame(); }
  void afterFrame() override;
};

}  // namespace kelvard
