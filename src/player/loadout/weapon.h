#pragma once

#include <string>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"

namespace kelvard {

/// An entry of the weapon catalogue, and of a loadout. Its identity is its name; its id is its place in the catalogue.
struct Weapon {
  std::string Name;
  /// The rank that it needs; each slot button writes its own requirement here.
  int LevelRequired = 0;
  bool IsUnlocked = false;
  Sprite Icon;
  /// The first-person weapon that the weapon manager makes.
  ::kelvard::Template Template;
  /// Where that weapon sits, from its holder.
  Vec3 OffsetFromCamera;
  /// In the loadout when no stored slot is selected.
  bool AddOnStart = false;

  static void describe(Type<Weapon>& type) {
    type.field("Name", &Weapon::Name)
        .field("LevelRequired", &Weapon::LevelRequired)
        .field("IsUnlocked", &Weapon::IsUnlocked)
        .field("Icon", &Weapon::Icon)
        .field("Template", &Weapon::Template)
        .field("OffsetFromCamera", &Weapon::OffsetFromCamera)
        .field("AddOnStart", &Weapon::AddOnStart);
  }
};

}  // namespace kelvard
