#pragma once

#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kelvard {

/// Picks the seconds of held forward input before running starts by itself.
class MinMaxIntegerSetting final : public Component {
 public:
  int index = 2;
  int maxNum = 5;
  Ref<Text> text;

  void Next();
  void Previous();

  static void describe(Type<MinMaxIntegerSetting>& type);

 private:
  void onFirstFrame() override;
  void show();
  void choose();
};

/// Shows the account's experience.
class ExperianceText final : public Component {
 public:
  Ref<Text> text;

  static void describe(Type<ExperianceText>& type) { type.field("text", &ExperianceText::text); }

 private:
  void onWake() override;
  void onPhysicsStep() override;
};

/// The panel of the automatic controls.
class r_CharacterUIController final : public Component {
 public:
  static inline Static<Ref<r_CharacterUIController>> instance;

  Ref<Toggle> AutoToggleRun;
  Ref<Toggle> AutoToggleFire;

  void ChangeValueForAutoRun(bool value);
  void ChangeValueFoAutoFire(bool value);
  /// Shows the stored settings.
  void GetDefaults();

  static void describe(Type<r_CharacterUIController>& type);

 private:
  void onWake() override { instance = this; }
  void onFirstFrame() override;
};

/// Marks the toggle of automatic running, and shows the stored setting on it.
class AutoRunToggle final : public Component {
 private:
  void onFirstFrame() override;
};

/// Marks the toggle of automatic fire.
class AutoFireToggle final : public Component {};

}  // namespace kelvard
