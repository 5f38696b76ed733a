#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/network_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"

// A weapon can wear one of several sights (or other parts) and one of several camouflage sheets. Both choices are
// stored under the name of the weapon's parent object, so the lobby's preview of a gun and the gun in a match share
// them:
//
//     Model:
//       components:
//         r_AttachmentManager: {m_WeaponParent: .., m_AttachmentsParent: "**/Sights", m_DefaultAttachment: 1}
//     Camouflage: {use: weapons/Camouflage, with: {own: camos/sand}}

namespace kelvard {

namespace camouflage_keys {
/// Weapon name + this: the object name of the shown part. Attachment and camouflage managers share it.
inline constexpr std::string_view SelectedAttachment = "_SelectedAttachment";
/// Weapon name + this: the index of the worn sheet.
inline constexpr std::string_view CurrentTexture = "_currentTexture";
/// This + weapon name: a player property, the sheet that the player's weapon wears, for the others to see.
inline constexpr std::string_view WornProperty = "camo_";
}  // namespace camouflage_keys

/// The name that a weapon's choices are stored under: a copy of a template counts as its template.
std::string weaponKey(const SceneObject& weaponParent);

/// A part that can be shown on a weapon.
struct r_Attachment {
  Ref<SceneObject> m_AttachmentChild;
  static void describe(Type<r_Attachment>& type);
};
/// The same, as the camouflage managers list it.
struct r_CamoGun {
  Ref<SceneObject> m_CamoGunChild;
  static void describe(Type<r_CamoGun>& type);
};
struct r_CamoGun_2 {
  Ref<SceneObject> m_CamoGunChild_2;
  static void describe(Type<r_CamoGun_2>& type);
};

/// What the three managers share: a list of parts of which one is shown, cycled and remembered.
class PartChoice : public Component {
 public:
  /// Its object's name keys the stored choices.
  Ref<SceneObject> m_WeaponParent;
  int m_AttachmentIndex = 0;  // the cycle position; 0 on every start, whatever was loaded
  int m_DefaultAttachment = 0;

  /// Every part hidden; each part named as the stored choice shown.
  void LoadAttachments();
  void DisableAllAttachments();
  /// Stores the default part's name, when the default is an index of the list.
  void SetDefault();
  /// The name of the shown part, or empty.
  std::string shownPart() const;

  static void describe(Type<PartChoice>& type);

 protected:
  virtual int partCount() const = 0;
  virtual Ref<SceneObject> part(int index) const = 0;

  std::string key(std::string_view suffix) const;
  bool hasStoredPart() const;
  void storePart(const Ref<SceneObject>& shown);
  void showNextPart();
  int indexNamed(std::string_view name) const;
};

/// Parts found as the children of a holder, such as a gun's three sights; T shows the next.
class r_AttachmentManager final : public PartChoice {
 public:
  Ref<SceneObject> m_AttachmentsParent;
  std::vector<r_Attachment> m_Attachments;  // the holder's children, in order, once awake

  void ChangeAttachment() { showNextPart(); }
  void SaveAttachment(const r_Attachment& entry) { storePart(entry.m_AttachmentChild); }
  /// None when no part has that name.
  const r_Attachment* FindAttachment(std::string_view name) const;

  static void describe(Type<r_AttachmentManager>& type);

 private:
  void onWake() override;
  void onFirstFrame() override { LoadAttachments(); }
  void onFrame() override;
  int partCount() const override { return static_cast<int>(m_Attachments.size()); }
  Ref<SceneObject> part(int index) const override { return m_Attachments.at(index).m_AttachmentChild; }
};

/// What the two camouflage managers share: listed parts, and a cycle of sheets over the weapon's renderers. Q wears
/// the next sheet. In a room the worn sheet is also the player's property, so that the others see it.
class CamouflageChoice : public PartChoice {
 public:
  std::vector<Asset<Texture>> _textures;

  void ChangeAttachmentCamo() { showNextPart(); }
  /// Paints `_textures[current]` on each slot that wears one of `_textures`; out of range, the first.
  void UpdateTexture(int current);
  /// Stores and wears the next sheet, back to the first after the last.
  void ChangeTexture();
  int storedTexture() const;
  std::string textureKey() const { return key(camouflage_keys::CurrentTexture); }

  static void describe(Type<CamouflageChoice>& type);

 protected:
  virtual std::vector<Ref<MeshRenderer>> renderers() const = 0;

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void announce(int texture) const;
};

/// Camouflage on one mesh.
class r_CamoGunManager final : public CamouflageChoice {
 public:
  Ref<MeshRenderer> gunMesh;
  std::vector<r_CamoGun> m_AttachmentsCamo;

  void SaveAttachment(const r_CamoGun& entry) { storePart(entry.m_CamoGunChild); }
  const r_CamoGun* FindAttachment(std::string_view name) const;

  static void describe(Type<r_CamoGunManager>& type);

 private:
  int partCount() const override { return static_cast<int>(m_AttachmentsCamo.size()); }
  Ref<SceneObject> part(int index) const override { return m_AttachmentsCamo.at(index).m_CamoGunChild; }
  std::vector<Ref<MeshRenderer>> renderers() const override;
};

/// Camouflage on several meshes; with none listed, on every renderer of the weapon.
class r_CamoGunManager_2 final : public CamouflageChoice {
 public:
  std::vector<Ref<MeshRenderer>> gunMeshes;
  std::vector<r_CamoGun_2> m_AttachmentsCamo;

  void SaveAttachment(const r_CamoGun_2& entry) { storePart(entry.m_CamoGunChild_2); }
  const r_CamoGun_2* FindAttachment(std::string_view name) const;

  static void describe(Type<r_CamoGunManager_2>& type);

 private:
  int partCount() const override { return static_cast<int>(m_AttachmentsCamo.size()); }
  Ref<SceneObject> part(int index) const override { return m_AttachmentsCamo.at(index).m_CamoGunChild_2; }
  std::vector<Ref<MeshRenderer>> renderers() const override;
};

/// On a gun in a figure's hand: it wears the sheet that the body's player chose for the first-person weapon of the
/// same name (its `WeaponSync` names it). Guns of computer-controlled figures keep their own look.
class CarriedCamouflage final : public NetworkComponent {
 public:
  int worn = -1;  // the index of the sheet worn; -1 for the gun's own look

  static void describe(Type<CarriedCamouflage>& type);

 private:
  void onFirstFrame() override { wear(); }
  void onPlayerPropertiesChanged(const NetworkPlayer& player, const Value::Map& changes) override;
  void wear();
  std::string weaponName() const;
};

}  // namespace kelvard
