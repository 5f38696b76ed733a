/*
 * Lets a weapon cycle through its parts and camouflage sheets, and repeats the chosen sheet on the
 * gun in the figure's hand. The managers keep their choices in the preference store: on wake a
 * missing part choice is filled with the default, on the first frame the stored choice is applied,
 * and later key releases move it on. `CamouflageChoice` also publishes its sheet index as a player
 * property while in a room. `CarriedCamouflage` reads that property for other players' figures and
 * the preference store for the local one, so both sides must build the same names from the weapon.
 */
#include "player/camouflage/camouflage.h"

#include <algorithm>

#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/scene/objects.h"
#include "platform/storage/preference_store.h"
#include "player/body/player_network_controller.h"
#include "player/weapons/weapon_sync.h"

namespace kelvard {
namespace {

constexpr std::string_view kCopySuffix = "(Clone)";

std::string wornProperty(std::string_view weapon) {
  // For a weapon named `Rifle` this gives `camo_Rifle`. `announce` writes under this name and
  // `CarriedCamouflage` reads under it, so both go through this function.
  return std::string(camouflage_keys::WornProperty) + std::string(weapon);
}

/// The sheet index in range of `textures`; 0 for anything else, such as a choice stored before the list shrank.
int wearable(int index, size_t textures) { return index >= 0 && static_cast<size_t>(index) < textures ? index : 0; }

/// Paints `sheet` on each slot of `renderer` that wears one of `sheets`, so the parts in other materials keep theirs.
void paint(MeshRenderer& renderer, const std::vector<Asset<Texture>>& sheets, const Asset<Texture>& sheet) {
  for (int slot = 0; slot < renderer.materialCount(); ++slot) {
    const Asset<Texture>& worn = renderer.material(slot).texture;
    // A slot is recognised by the sheet it wears now, so a material whose texture is missing from
    // `sheets` is never painted. Since the new sheet is itself listed, the same slot is found
    // again on the next change. Slots that already wear it are left without a call to
    // `ownMaterial`.
    if (worn != sheet && std::ranges::find(sheets, worn) != sheets.end()) renderer.ownMaterial(slot).texture = sheet;
  }
}

}  // namespace

std::string weaponKey(const SceneObject& weaponParent) {
  std::string name = weaponParent.name();
  // One suffix is cut, and only at the end: `Rifle(Clone)` becomes `Rifle`, while
  // `Rifle(Clone)(Clone)` keeps one.
  if (name.ends_with(kCopySuffix)) name.resize(name.size() - kCopySuffix.size());
  return name;
}

void r_Attachment::describe(Type<r_Attachment>& type) {
  type.field("m_AttachmentChild", &r_Attachment::m_AttachmentChild);
}
void r_CamoGun::describe(Type<r_CamoGun>& type) { type.field("m_CamoGunChild", &r_CamoGun::m_CamoGunChild); }
void r_CamoGun_2::describe(Type<r_CamoGun_2>& type) { type.field("m_CamoGunChild_2", &r_CamoGun_2::m_CamoGunChild_2); }

// What every manager shares

void PartChoice::describe(Type<PartChoice>& type) {
  // The strings are the names that content uses for these members, so renaming a member in C++
  // must leave its string as it is.
  type.field("m_WeaponParent", &PartChoice::m_WeaponParent)
      .field("m_DefaultAttachment", &PartChoice::m_DefaultAttachment)
      .state("m_AttachmentIndex", &PartChoice::m_AttachmentIndex);
  type.method("LoadAttachments", &PartChoice::LoadAttachments)
      .method("DisableAllAttachments", &PartChoice::DisableAllAttachments)
      .method("SetDefault", &PartChoice::SetDefault);
}

std::string PartChoice::key(std::string_view suffix) const {
  // Without a weapon parent the key is the bare suffix, so all managers in that state share one
  // entry.
  return (m_WeaponParent ? weaponKey(*m_WeaponParent) : std::string()) + std::string(suffix);
}

// Tests only that something is stored. A stored name that matches no part still counts, and then
// the default does not replace it.
bool PartChoice::hasStoredPart() const { return preferences().hasKey(key(camouflage_keys::SelectedAttachment)); }

void PartChoice::storePart(const Ref<SceneObject>& shown) {
  if (shown) preferences().setString(key(camouflage_keys::SelectedAttachment), shown->name());
}

void PartChoice::DisableAllAttachments() {
  for (int index = 0; index < partCount(); ++index) {
    if (const Ref<SceneObject> each = part(index)) each->setActive(false);
  }
}

void PartChoice::LoadAttachments() {
  DisableAllAttachments();
  const std::string stored = preferences().getString(key(camouflage_keys::SelectedAttachment));
  for (int index = 0; index < partCount(); ++index) {
    // The loop does not stop at the first match, so parts that share the stored name are shown
    // together. When none matches, all stay hidden.
    if (const Ref<SceneObject> each = part(index); each && each->name() == stored) each->setActive(true);
  }
}

void PartChoice::SetDefault() {
  // An index outside the list stores nothing. This changes only the stored name; `LoadAttachments`
  // has to run for the part to appear.
  if (m_DefaultAttachment >= 0 && m_DefaultAttachment < partCount()) storePart(part(m_DefaultAttachment));
}

void PartChoice::showNextPart() {
  if (partCount() == 0) return;
  // With three parts the position runs 0, 1, 2, 0. The first call after a start moves from 0 to 1,
  // even if part 2 was loaded from storage.
  m_AttachmentIndex = m_AttachmentIndex + 1 >= partCount() ? 0 : m_AttachmentIndex + 1;
  DisableAllAttachments();
  const Ref<SceneObject> shown = part(m_AttachmentIndex);
  // An empty entry leaves all parts hidden and the stored name unchanged, but the position has
  // moved, so the next call goes past it.
  if (!shown) return;
  shown->setActive(true);
  storePart(shown);
}

// The first match wins when names repeat; -1 means no match.
int PartChoice::indexNamed(std::string_view name) const {
  for (int index = 0; index < partCount(); ++index) {
    if (const Ref<SceneObject> each = part(index); each && each->name() == name) return index;
  }
  return -1;
}

std::string PartChoice::shownPart() const {
  for (int index = 0; index < partCount(); ++index) {
    if (const Ref<SceneObject> each = part(index); each && each->activeSelf()) return each->name();
  }
  return {};
}

// Attachments

void r_AttachmentManager::describe(Type<r_AttachmentManager>& type) {
  type.base<PartChoice>();
  type.field("m_AttachmentsParent", &r_AttachmentManager::m_AttachmentsParent)
      .state("m_Attachments", &r_AttachmentManager::m_Attachments);
  type.method("ChangeAttachment", &r_AttachmentManager::ChangeAttachment);
}

void r_AttachmentManager::onWake() {
  if (!m_WeaponParent || !m_AttachmentsParent) return setEnabled(false);
  // The list must be filled before `SetDefault` below, which checks the default index against its
  // size and would store nothing for an empty one.
  m_Attachments.clear();
  for (const Ref<SceneObject>& child : m_AttachmentsParent->children()) m_Attachments.push_back({child});
  if (!hasStoredPart()) SetDefault();
}

void r_AttachmentManager::onFrame() {
  if (TouchInput::wasReleased(Key::T)) ChangeAttachment();
}

const r_Attachment* r_AttachmentManager::FindAttachment(std::string_view name) const {
  const int index = indexNamed(name);
  // Points into the vector, so it holds only until the list is changed.
  return index < 0 ? nullptr : &m_Attachments[static_cast<size_t>(index)];
}

// Camouflage

void CamouflageChoice::describe(Type<CamouflageChoice>& type) {
  type.base<PartChoice>();
  type.field("_textures", &CamouflageChoice::_textures);
  type.method("ChangeAttachmentCamo", &CamouflageChoice::ChangeAttachmentCamo)
      .method("UpdateTexture", &CamouflageChoice::UpdateTexture)
      .method("ChangeTexture", &CamouflageChoice::ChangeTexture);
}

void CamouflageChoice::onWake() {
  if (!hasStoredPart()) SetDefault();
}

void CamouflageChoice::onFirstFrame() {
  // `onWake` has already stored a default where it could, so there is normally a name to load
  // here. The announcement comes at each start, which also publishes a sheet that was chosen
  // outside a room.
  LoadAttachments();
  UpdateTexture(storedTexture());
  announce(storedTexture());
}

void CamouflageChoice::onFrame() {
  if (TouchInput::wasReleased(Key::Q)) ChangeTexture();
}

int CamouflageChoice::storedTexture() const { return wearable(preferences().getInt(textureKey()), _textures.size()); }

void CamouflageChoice::UpdateTexture(int current) {
  if (_textures.empty()) return;
  const Asset<Texture>& sheet = _textures[static_cast<size_t>(wearable(current, _textures.size()))];
  for (const Ref<MeshRenderer>& renderer : renderers()) {
    if (renderer) paint(*renderer, _textures, sheet);
  }
}

void CamouflageChoice::ChangeTexture() {
  if (_textures.empty()) return;
  // Going past the end falls back to 0 through `wearable`: with three sheets, stored 2 gives 3,
  // which is out of range, so 0 is next. A stale stored 7 counts as 0 and leads to 1.
  const int next = wearable(storedTexture() + 1, _textures.size());
  // Stored before it is announced, because `CarriedCamouflage::wear` reads the local player's
  // choice from the preferences, not from the property.
  preferences().setInt(textureKey(), next);
  UpdateTexture(next);
  announce(next);
}

void CamouflageChoice::announce(int texture) const {
  if (network().inRoom() && m_WeaponParent)
    network().playerProperties().set(wornProperty(weaponKey(*m_WeaponParent)), texture);
}

void r_CamoGunManager::describe(Type<r_CamoGunManager>& type) {
  type.base<CamouflageChoice>();
  type.field("gunMesh", &r_CamoGunManager::gunMesh).field("m_AttachmentsCamo", &r_CamoGunManager::m_AttachmentsCamo);
}

// An unset mesh gives a list with one empty entry, which `UpdateTexture` skips.
std::vector<Ref<MeshRenderer>> r_CamoGunManager::renderers() const { return {gunMesh}; }

const r_CamoGun* r_CamoGunManager::FindAttachment(std::string_view name) const {
  const int index = indexNamed(name);
  return index < 0 ? nullptr : &m_AttachmentsCamo[static_cast<size_t>(index)];
}

void r_CamoGunManager_2::describe(Type<r_CamoGunManager_2>& type) {
  type.base<CamouflageChoice>();
  type.field("gunMeshes", &r_CamoGunManager_2::gunMeshes)
      .field("m_AttachmentsCamo", &r_CamoGunManager_2::m_AttachmentsCamo);
}

std::vector<Ref<MeshRenderer>> r_CamoGunManager_2::renderers() const {
  // With neither meshes nor a weapon parent the list is empty and nothing is painted. The search
  // includes inactive objects, so parts hidden at the moment get the sheet too.
  if (!gunMeshes.empty() || !m_WeaponParent) return gunMeshes;
  return m_WeaponParent->allInChildren<MeshRenderer>(Inactive::Include);
}

const r_CamoGun_2* r_CamoGunManager_2::FindAttachment(std::string_view name) const {
  const int index = indexNamed(name);
  return index < 0 ? nullptr : &m_AttachmentsCamo[static_cast<size_t>(index)];
}

// What the others see

void CarriedCamouflage::describe(Type<CarriedCamouflage>& type) { type.state("worn", &CarriedCamouflage::worn); }

std::string CarriedCamouflage::weaponName() const {
  const Ref<WeaponSync> sync = get<WeaponSync>();
  return sync && sync->firstPersonWeapon ? sync->firstPersonWeapon.name() : std::string();
}

// Each early return leaves `worn` and the materials as they were.
void CarriedCamouflage::wear() {
  const Ref<WeaponSync> sync = get<WeaponSync>();
  if (!sync || !sync->firstPersonWeapon || !object().inParents<PlayerNetworkController>()) return;
  // The sheets come from the first-person weapon's prototype, so the gun in the hand needs no list
  // of its own. An index means the same sheet on both sides only while the lists have the same
  // order.
  const Ref<CamouflageChoice> original =
      sync->firstPersonWeapon.prototype().inChildren<CamouflageChoice>(Inactive::Include);
  if (!original || original->_textures.empty()) return;
  const std::vector<Asset<Texture>>& sheets = original->_textures;
  const std::string weapon = weaponName();
  // A gun without a network view is treated as the local player's. The check comes first because
  // the other branch needs `view()`.
  const int chosen = !findView() || isMine()
                         ? preferences().getInt(weapon + std::string(camouflage_keys::CurrentTexture))
                         : view().owner().properties().getInt(wornProperty(weapon));
  // The index may come from another player, so it is brought into range before it is used on the
  // list.
  worn = wearable(chosen, sheets.size());
  const Asset<Texture>& sheet = sheets[static_cast<size_t>(worn)];
  for (const Ref<MeshRenderer>& renderer : object().allInChildren<MeshRenderer>(Inactive::Include))
    paint(*renderer, sheets, sheet);
}

void CarriedCamouflage::onPlayerPropertiesChanged(const NetworkPlayer& player, const Value::Map& changes) {
  // Other weapons' properties and other players' changes are ignored, so a change to `camo_Rifle`
  // repaints only the owner's gun whose weapon is `Rifle`.
  if (findView() && player == view().owner() && changes.contains(wornProperty(weaponName()))) wear();
}

}  // namespace kelvard
