/*
 * Checks the geometry of models, their encoding as GLB and the poses of the shipped art. The
 * Models tests cook a short recipe in memory, then inspect its faces and nodes or parse the JSON
 * part of the encoded file. The ShippedArt tests commission real recipes and measure named nodes,
 * mostly over the frames of a clip. Both use placeOf, which turns a node's name and a pose into a
 * point in the model.
 */
#include <nlohmann/json.hpp>

#include "bake/art_folder.h"
#include "bake/model/gltf_writer.h"

namespace kelvard::baking {
namespace {

using Models = ArtFolder;

// The result refers into the model, so the model must outlive it. The node must exist and have a
// mesh; only its first mesh is returned.
const Faces& facesOf(const Model& model, std::string_view node) {
  return model.nodes[model.findNode(node).value()].meshes.begin()->second;
}

// The fourth column of a node's matrix is its translation.
glm::vec3 placeOf(const Model& model, std::string_view node, const Pose& pose) {
  return model.toModel(model.findNode(node).value(), pose)[3];
}

TEST_F(Models, ShapesAreClosedAndFaceOutwardsAlsoWhenMirrored) {
  // With four sides, a round shape has a square section of area 2r². The cylinder is 2 * 2 = 4,
  // the lathe (8 - 2) * 1 = 6 and the tube 0.5 * (3 + 2) = 2.5.
  const std::pair<const char*, float> volumes[] = {
      {"box: [1, 2, 3]", 6},
      {"box: 2, bevel: 0.1", 7.885f},
      {"box: 3, taper: 0", 9},
      {"ramp: [1, 2, 3]", 3},
      {"cylinder: [1, 2], sides: 4, axis: x", 4},
      {"sphere: 1, sides: 64", 4.17f},
      {"lathe: [[1, 0], [2, 0], [2, 1], [1, 1], [1, 0]], sides: 4", 6},
      {"extrude: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], depth: 2", 6},
      {"loft: [[1, 2, 2], [0, 2, 2]], round: 0, axis: z", 4},
      {"wall: [4, 3, 1], holes: [[-1, 0, 1, 2], [1, 1, 1, 1]]", 9},
      {"tube: [[0, 0, 0], [0, 3, 0], [2, 3, 0]], radius: 0.5, sides: 4", 2.5f},
      {"sweep: [[0, 0], [0, 4], [4, 4], [4, 0]], closed: true, profile: [[-0.5, 0], [0, 1], [0.5, 0]]", 8},
  };
  for (const auto& [shape, expected] : volumes) {
    const Model pair = model(fmt::format("parts: [{{{}, at: [9, 5, 7], mirror: x}}]", shape));
    float volume = 0;
    // By the divergence theorem these terms add up to the volume of a closed shape, wherever it
    // stands. A face turned inwards counts as negative, and a missing one shows clearly because
    // the shape is far from the origin.
    for (const Face& face : facesOf(pair, "Body")) volume += glm::dot(face.centre(), face.areaVector()) / 3;
    // The mirror makes two copies, so half the sum is one volume. If the mirrored copy were inside
    // out, the two would cancel.
    EXPECT_NEAR(volume / 2, expected, 0.02f) << shape;
  }
}

TEST_F(Models, CopiesGetTheirOwnNamesAndPlaces) {
  const Model site = model(R"(
parts:
  - {box: [40, 2, 40], on: [0, 0], solid: Dirt}
  - {node: Post$i, at: [0, 0, 1], repeat: {ring: 4, radius: 2}}
  - {node: Lamp_$side, mirror: x, at: [3, 0, 0], turn: 90, parts: [{node: Bulb_$side, at: [0, 0, 1]}]}
  - {node: Flag, at: [5, 0.5, 5], drop: true}
)");
  EXPECT_THAT(placeOf(site, "Post1", site.restPose()), IsAt(glm::vec3(2, 0, 1)));
  // The turn swings the bulb's offset from Z to X, which puts the right bulb at 3 + 1 = 4 and its
  // mirror image at -4.
  EXPECT_THAT(placeOf(site, "Bulb_L", site.restPose()), IsAt(glm::vec3(-4, 0, 0)));
  // The slab stands on 0 and is 2 high. The flag drops onto its top and keeps its own 0.5 above
  // it.
  EXPECT_THAT(placeOf(site, "Flag", site.restPose()), IsAt(glm::vec3(5, 2.5f, 5)));
}

TEST_F(Models, AFloorDarkensAtAWallAndStaysCheapElsewhere) {
  const Model room = model("parts: [{node: Floor, plane: 40}, {box: [40, 3, 1], on: [0, 20.5]}]");
  // The shade is held in vertex colours, so it needs extra corners near the wall; the cap keeps
  // the rest of the floor from being cut as finely.
  EXPECT_LT(facesOf(room, "Floor").size(), 30u);
  for (const Face& face : facesOf(room, "Floor")) {
    for (const Vertex& corner : face.corners()) {
      // The wall is 1 thick around z = 20.5, so its face meets the floor's edge at z = 20.
      if (corner.position.z > 19.9f && std::abs(corner.position.x) < 19.5f) {
        EXPECT_LT(corner.color.r, 0.75f);
      }
      if (corner.position.z < 18) {
        EXPECT_FLOAT_EQ(corner.color.r, 1);
      }
    }
  }
}

TEST_F(Models, TheFileIsRightHandedAndCarriesCollisionButNoGuides) {
  const std::string glb = encodeGlb(model(R"(
parts:
  - {node: Gate, at: [1, 2, 3], turn: 90, box: 1, bevel: 0.1, solid: Metal}
  - {node: Target, guide: true}
)"),
                                    "");
  // A GLB opens with a 12-byte header, then the first chunk's length and type at 4 bytes each, so
  // the JSON text starts at byte 20.
  uint32_t length = 0;
  std::memcpy(&length, glb.data() + 12, 4);
  const nlohmann::json file = nlohmann::json::parse(glb.substr(20, length));
  ASSERT_EQ(file["nodes"].size(), 2u);
  // The change of handedness flips X, so 1 becomes -1, and the quarter turn about Y changes sign:
  // -sin(45°) = -0.7071.
  EXPECT_EQ(file["nodes"][0]["translation"], nlohmann::json({-1, 2, 3}));
  EXPECT_NEAR(file["nodes"][0]["rotation"][1].get<float>(), -0.7071f, 0.001f);
  EXPECT_EQ(file["nodes"][1]["extras"], nlohmann::json({{"tag", "Metal"}, {"collider", "mesh"}, {"visible", false}}));
  const size_t solidIndices = file["meshes"][1]["primitives"][0]["indices"];
  EXPECT_EQ(file["accessors"][solidIndices]["count"], 36) << "the collision box has no bevels";
}

TEST_F(Models, ALargeMeshIsSplitSoThatTwoBytesCountItsVertices) {
  // 300 cells a side have 301 * 301 = 90,601 corners, more than two bytes can number.
  const Model ground = model("parts: [{terrain: [300, 300], cells: 300, height: sin(x*40)*cos(z*40)}]");
  size_t triangles = 0;
  // A face of n corners makes n - 2 triangles.
  for (const Face& face : facesOf(ground, "Body")) triangles += face.count - 2;
  const std::string glb = encodeGlb(ground, "");
  uint32_t length = 0;
  std::memcpy(&length, glb.data() + 12, 4);
  const nlohmann::json file = nlohmann::json::parse(glb.substr(20, length));
  const nlohmann::json& primitives = file["meshes"][0]["primitives"];
  ASSERT_GT(primitives.size(), 1u) << "some 90,000 vertices need more than one primitive";
  size_t written = 0;
  for (const nlohmann::json& primitive : primitives) {
    const nlohmann::json& indices = file["accessors"][primitive["indices"].get<size_t>()];
    EXPECT_EQ(indices["componentType"], 5123) << "two-byte indices";
    // As a two-byte index, 65535 means primitive restart, so no vertex may need it.
    EXPECT_LT(file["accessors"][primitive["attributes"]["POSITION"].get<size_t>()]["count"], 0xffff);
    written += indices["count"].get<size_t>() / 3;
  }
  EXPECT_EQ(written, triangles) << "no triangle is lost between the pieces";
}

class ShippedArt : public testing::Test {
 protected:
  // Must stay above commission, which is built from it, because members are initialised in the
  // order they are declared.
  Studio studio{KELVARD_ART_FOLDER};
  Commission commission{studio};
};

TEST_F(ShippedArt, TheRightHandNeverLeavesTheWeaponNorTheLeftWhileShooting) {
  for (const char* name :
       {"weapons/knife", "weapons/grenade", "weapons/pistol", "weapons/rifle", "weapons/smg", "weapons/shotgun",
        "weapons/sniper", "weapons/lmg", "weapons/revolver", "weapons/launcher", "figures/Soldier0"}) {
    const auto model = commission.model(name);
    for (const Clip& clip : model->clips) {
      // Takes the worst frame of the clip, so a hand that slips for a single frame still counts.
      const auto widestGap = [&](const std::string& side) {
        float gap = 0;
        for (const Pose& pose : clip.frames) {
          gap = std::max(gap,
                         glm::distance(placeOf(*model, "Hand_" + side, pose), placeOf(*model, "Wrist_" + side, pose)));
        }
        return gap;
      };
      if (!clip.name.starts_with("Death")) {
        EXPECT_LT(widestGap("R"), 0.012f) << name << " " << clip.name;
      }
      if (clip.name == "Idle" || clip.name.starts_with("Fire")) {
        EXPECT_LT(widestGap("L"), 0.012f) << name << " " << clip.name;
      }
    }
  }
}

TEST_F(ShippedArt, APlantedFootMovesAtTheSpeedOfItsClip) {
  const std::tuple<const char*, const char*, glm::vec3> gaits[] = {
      {"figures/Soldier0", "WalkFront", {0, 0, 3.5f}}, {"figures/Soldier0", "WalkLeft", {-3.5f, 0, 0}},
      {"figures/Soldier0", "Run", {0, 0, 6}},          {"figures/Soldier0", "CrouchBack", {0, 0, -1.8f}},
      {"figures/Walker", "Shamble", {0, 0, 1.2f}},     {"figures/Boss", "Lurch", {0, 0, 2.2f * 1.4f}},
  };
  for (const auto& [name, clipName, velocity] : gaits) {
    const auto model = commission.model(name);
    const Clip& clip = *std::ranges::find(model->clips, clipName, &Clip::name);
    // A planted foot slides back through the model as fast as the figure advances, so the two
    // cancel. The frames include both ends of the clip, hence one step fewer than frames. At 3.5 a
    // second and steps of 0.05 s, the foot would go back 0.175. The right foot must be down in
    // frames 1 and 2.
    const glm::vec3 slide = placeOf(*model, "Foot_R", clip.frames[2]) - placeOf(*model, "Foot_R", clip.frames[1]);
    EXPECT_THAT(slide + velocity * (clip.length / (clip.frames.size() - 1)), IsAt(glm::vec3(0)))
        << name << " " << clipName;
  }
}

TEST_F(ShippedArt, OneShiftAimsEveryGun) {
  for (const char* gun : {"pistol", "rifle", "smg", "shotgun", "sniper", "lmg", "revolver", "launcher"}) {
    const auto model = commission.model(std::string("weapons/") + gun);
    // Clearing Z ignores how far along the gun its sight sits. Sideways and in height they agree,
    // so one shift of (-0.16, 0.07) centres each of them.
    EXPECT_THAT(placeOf(*model, "Sight", model->restPose()) * glm::vec3(1, 1, 0), IsAt(glm::vec3(0.16f, -0.07f, 0)))
        << gun;
  }
}

}  // namespace
}  // namespace kelvard::baking
