#include "ai/offline/random_texture.h"

namespace kelvard {

void randomTexture::describe(Type<randomTexture>& type) {
  type.field("bodyMesh", &randomTexture::bodyMesh)
      .field("possibleTextures", &randomTexture::possibleTextures)
      .field("activeTexture", &randomTexture::activeTexture)
      .field("isRagdoll", &randomTexture::isRagdoll);
  type.remoteCall("applyNewTexture", &randomTexture::applyNewTexture, Caller::OwnerOrMaster);
}

void randomTexture::onFirstFrame() {
  if (isRagdoll || possibleTextures.empty()) return;
  const int count = static_cast<int>(possibleTextures.size());
  if (!network().inRoom() || !findView()) return applyNewTexture(looks->range(0, count));
  // In a room every client, a late one too, draws the same skin from the enemy's view, with nothing to send.
  applyNewTexture(static_cast<int>(static_cast<uint32_t>(view().viewId) * 2654435761u % static_cast<uint32_t>(count)));
}

void randomTexture::applyNewTexture(int tex) {
  if (tex < 0 || tex >= static_cast<int>(possibleTextures.size())) return;
  activeTexture = tex;
  for (const Ref<MeshRenderer>& renderer : bodyMesh) {
    if (renderer) renderer->setTexture(possibleTextures[tex]);
  }
}

}  // namespace kelvard
