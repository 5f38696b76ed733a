#pragma once

#include <vector>

#include "platform/math/random.h"
#include "platform/net/network_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/static.h"
#include "platform/scene/type.h"

namespace kelvard {

/// Dresses an enemy in one of its body textures, drawn once when it first appears; in a room each client draws the
/// same from the enemy's view. A corpse waits to be handed its enemy's texture.
class randomTexture final : public NetworkComponent {
 public:
  std::vector<Ref<MeshRenderer>> bodyMesh;  // every joint of the figure: a skin is one texture for them all
  std::vector<Asset<Texture>> possibleTextures;
  int activeTexture = 0;   // index into possibleTextures of the texture worn
  bool isRagdoll = false;  // on corpses, which never draw for themselves

  /// An index that is not one of `possibleTextures` changes nothing.
  void applyNewTexture(int tex);

  static void describe(Type<randomTexture>& type);

 private:
  void onFirstFrame() override;

  /// A look only shows in a picture, so it draws apart from the game's own chances, which it leaves as they were.
  static inline Static<Random> looks;
};

}  // namespace kelvard
