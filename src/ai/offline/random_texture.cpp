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
  const int drawn = looks->range(0, static_cast<int>(possibleTextures.size()));
  if (!network().inRoom()) return applyNewTexture(drawn);
  if (findView() && view().isMine()) view().call("applyNewTexture", RemoteCallTarget::AllBufferedViaServer, drawn);
}

void randomTexture::applyNewTexture(int tex) {
  if (tex < 0 || tex >= static_cast<int>(possibleTextures.size())) return;
  activeTexture = tex;
  for (const Ref<MeshRenderer>& renderer : bodyMesh) {
    if (renderer) renderer->setTexture(possibleTextures[tex]);
  }
}

}  // namespace kelvard
