/*
 * Dresses a body in its skin and carries skin and name to its networked copies. The owner's copy
 * reads the stored choice on its first frame and sends it as a remote call; the receiving copies
 * then paint themselves, so the visible change happens in the RPC methods rather than at the
 * sender's call. A body without a view paints itself directly. PlayerConfig follows the same path
 * for the name alone.
 */
#include "core/avatar/character_data.h"

#include "core/services/prefs_handler.h"
#include "match/connect/connect_menu.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

/// Which texture set fills each material slot of the four renderers of a one-mesh body.
/// The name that the avatar wears.
constexpr std::string_view kPlayerName = "PlayerName";
// Rows are renderers, columns are material slots, and values index textureIconBone. Renderer 1,
// for example, takes set 1 in slot 0, set 2 in slot 1 and set 0 in slot 2.
constexpr int kThreeMaterialSets[4][3] = {{0, 1, 2}, {1, 2, 0}, {1, 0, 2}, {1, 0, 2}};

void paint(MeshRenderer& renderer, int slot, const Asset<Texture>& texture) {
  if (slot < renderer.materialCount()) renderer.ownMaterial(slot).texture = texture;
}

/// Only the owner's copy of a networked body announces; a body made outside a room counts as its player's.
bool announcesFor(const NetworkComponent& component) { return component.findView() && component.isMine(); }

}  // namespace

void r_Texture::describe(Type<r_Texture>& type) {
  type.field("iconPlayer", &r_Texture::iconPlayer)
      .field("costumePlayer", &r_Texture::costumePlayer)
      .field("bonesPlayer", &r_Texture::bonesPlayer);
}

void m_CharacterData::describe(Type<m_CharacterData>& type) {
  type.field("templateName", &m_CharacterData::templateName)
      .field("skinId", &m_CharacterData::skinId)
      .field("Price", &m_CharacterData::Price)
      .field("textureIconBone", &m_CharacterData::textureIconBone)
      .field("isThreeMatMesh", &m_CharacterData::isThreeMatMesh);
  // The names registered here must match the strings passed to view().call.
  type.remoteCall("RPCSkin", &m_CharacterData::RPCSkin, Caller::Owner)
      .remoteCall("RPCName", &m_CharacterData::RPCName, Caller::Owner);
  type.method("SetName", &m_CharacterData::SetName);
}

void m_CharacterData::onFirstFrame() {
  // A ragdoll, or a figure of a menu, wears what it was given; it has no view of its own.
  if (!findView()) return applySkin(skinId);
  // Copies that belong to others keep their present look until the owner's RPCSkin arrives.
  if (!isMine()) return;
  // The shop writes the choice under character_keys::skin, so templateName has to equal the shop's
  // character name: "Soldier0" is read from "Soldier0Skin". An empty name announces no skin.
  if (!templateName.empty())
    view().call("RPCSkin", RemoteCallTarget::AllBuffered, m_PrefsHandler::GetInt(templateName + "Skin"));
  if (object().name().empty()) SetName();
}

void m_CharacterData::RPCSkin(int skin) {
  skinId = wearable(skin);
  applySkin(skinId);
}

// The first set alone gives the range. With four costumes, 3 stays 3, while 4 and -1 become 0.
// Without sets the number passes unchanged, which is harmless because applySkin then finds nothing
// to paint.
int m_CharacterData::wearable(int skin) const {
  if (textureIconBone.empty()) return skin;
  const int skins = static_cast<int>(textureIconBone.front().costumePlayer.size());
  return skin >= 0 && skin < skins ? skin : 0;
}

void m_CharacterData::applySkin(int skin) {
  // Repeated here because onFirstFrame passes skinId as it was set, without going through RPCSkin.
  skin = wearable(skin);
  if (isThreeMatMesh) {
    // The table refers to sets 0 to 2, so fewer than three would be indexed out of range.
    if (textureIconBone.size() < 3) return;
    const r_Texture& first = textureIconBone[0];
    for (int renderer = 0; renderer < 4 && renderer < static_cast<int>(first.bonesPlayer.size()); ++renderer) {
      if (!first.bonesPlayer[renderer]) continue;
      for (int slot = 0; slot < 3; ++slot) {
        const r_Texture& set = textureIconBone[kThreeMaterialSets[renderer][slot]];
        if (skin < static_cast<int>(set.costumePlayer.size()))
          paint(*first.bonesPlayer[renderer], slot, set.costumePlayer[skin]);
      }
    }
    return;
  }
  for (const r_Texture& set : textureIconBone) {
    // Sets may hold fewer costumes than the first; such a set leaves its renderers as they were.
    if (skin >= static_cast<int>(set.costumePlayer.size())) continue;
    for (const Ref<MeshRenderer>& renderer : set.bonesPlayer) {
      if (renderer) renderer->setTexture(set.costumePlayer[skin]);
    }
  }
}

void m_CharacterData::SetName() {
  const std::string name = preferences().getString(kPlayerName);
  if (!name.empty()) view().call("RPCName", RemoteCallTarget::AllBuffered, name);
}

void m_CharacterData::RPCName(std::string username) {
  if (!username.empty()) object().setName(username);
}

void PlayerConfig::describe(Type<PlayerConfig>& type) {
  type.field("Icon", &PlayerConfig::Icon).field("Price", &PlayerConfig::Price);
  type.remoteCall("RPCName", &PlayerConfig::RPCName, Caller::Owner);
  type.method("SetName", &PlayerConfig::SetName);
}

void PlayerConfig::onFirstFrame() {
  if (announcesFor(*this) && object().name().empty()) SetName();
}

void PlayerConfig::SetName() {
  const std::string name = preferences().getString(kPlayerName);
  if (!name.empty()) view().call("RPCName", RemoteCallTarget::AllBuffered, name);
}

void PlayerConfig::RPCName(std::string username) {
  if (username.empty()) return;
  // isMine() limits the menu update to the owner's copy; the others just take the name.
  if (isMine() && ConnectMenu::instance) ConnectMenu::instance->SetPlayerName();
  object().setName(username);
}

}  // namespace kelvard
