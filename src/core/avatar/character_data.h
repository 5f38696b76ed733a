#pragma once

#include <string>
#include <vector>

#include "platform/net/network_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"

namespace kelvard {

/// One texture set of a character: for each skin index a shop icon and a costume, and the renderers it paints.
struct r_Texture {
  std::vector<Sprite> iconPlayer;
  std::vector<Asset<Texture>> costumePlayer;
  std::vector<Ref<MeshRenderer>> bonesPlayer;

  static void describe(Type<r_Texture>& type);
};

/// The skins of a character. The owner of a body announces the chosen skin to every client, and each copy, and the
/// ragdoll that a body leaves, wears it.
class m_CharacterData final : public NetworkComponent {
 public:
  /// The character's name; its skin is stored under this name and "Skin".
  std::string templateName;
  int skinId = 0;
  int Price = 100;  // experience, in the skin shop
  std::vector<r_Texture> textureIconBone;
  /// One mesh over four renderers of three material slots each.
  bool isThreeMatMesh = false;

  void RPCSkin(int skin);
  void RPCName(std::string username);
  void SetName();

  static void describe(Type<m_CharacterData>& type);

 private:
  void onFirstFrame() override;
  void applySkin(int skin);
  /// Out of range, skin 0 is worn.
  int wearable(int skin) const;
};

/// A character of the character shop, which can also announce a display name.
class PlayerConfig final : public NetworkComponent {
 public:
  Sprite Icon;
  int Price = 100;

  void RPCName(std::string username);
  void SetName();

  static void describe(Type<PlayerConfig>& type);

 private:
  void onFirstFrame() override;
};

}  // namespace kelvard
