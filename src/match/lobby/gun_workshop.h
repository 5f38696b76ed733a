#pragma once

#include <string>
#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/rectangle.h"
#include "platform/ui/text.h"

namespace kelvard {

class CamouflageChoice;
class r_AttachmentManager;

/// The loadout's workshop: one gun at a time turns in a frame of the screen, in front of the menu's camera, and its
/// camouflage and sights are chosen there. The guns are models with the same managers as the weapons in a match, and
/// share their stored choices by name.
class GunWorkshop final : public Component {
 public:
  /// The gun models, one shown at a time; their object names are the weapons' names.
  std::vector<Ref<SceneObject>> guns;
  /// Holds the guns; it follows the camera while the workshop is shown.
  Ref<SceneObject> stand;
  /// Where on the screen the gun stands.
  Ref<Rectangle> frame;
  Ref<Text> gunName, camoName, sightName;
  /// Hidden for a gun with only one sight.
  Ref<SceneObject> sightRow;
  float swing = 30;  // degrees to each side of the gun's profile
  float tilt = 12;   // degrees, towards the camera
  int shown = 0;

  void NextGun() { show(shown + 1); }
  void PreviousGun() { show(shown - 1); }
  void NextCamo();
  void NextSight();
  /// Shows the gun of that name, if the workshop has it.
  void ShowGun(std::string name);

  static void describe(Type<GunWorkshop>& type);

 private:
  void onEnable() override;
  void onDisable() override;
  void afterFrame() override;

  void show(int index);
  void refreshLabels();
  Ref<CamouflageChoice> camouflage() const;
  Ref<r_AttachmentManager> sights() const;

  float age_ = 0;  // seconds shown
  Rect place_;
  double placeDue_ = 0;
  bool labelsDue_ = false;
};

}  // namespace kelvard
