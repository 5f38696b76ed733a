/*
 * Loads YAML templates into a test world and checks both what they build and what the content
 * check says about mistakes in them. Gun has a field for each kind of value under test, from enum
 * and nested struct to references and events, and its describe() gives them the names that YAML
 * uses. One case follows a template that overrides another through to the instantiated copy. The
 * other puts a single faulty line into a template and looks for file, line and cause in the
 * message.
 */
#include <gmock/gmock.h>

#include "fixtures/test_world.h"

namespace kelvard {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// load ignores the file's content, so a reference to a Note depends on the name alone:
// notes/guide.txt is found as guide.
struct Note {
  static constexpr std::string_view kFolder = "notes", kExtension = ".txt";
  static Asset<Note> load(const AssetSource&) { return std::make_shared<Note>(); }
};

struct Magazine {
  int rounds = 1;
  float reloadTime = 1;

  static void describe(Type<Magazine>& type) {
    type.field("rounds", &Magazine::rounds).field("reloadTime", &Magazine::reloadTime);
  }
};

class Gun final : public Component {
 public:
  enum class Kind { Rifle, Shotgun };

  Kind kind = Kind::Rifle;
  Magazine magazine;
  Template bullet;
  Asset<Note> manual;
  Ref<SceneObject> muzzle;
  Ref<Gun> twin;
  std::vector<Ref<SceneObject>> slots;
  Event onEmpty;

  static void describe(Type<Gun>& type) {
    type.field("kind", &Gun::kind).field("magazine", &Gun::magazine).field("bullet", &Gun::bullet);
    type.field("manual", &Gun::manual).field("muzzle", &Gun::muzzle).field("twin", &Gun::twin);
    // Refill is private, but describe is a member and may name it; YAML then reaches it as
    // Gun.Refill.
    type.field("slots", &Gun::slots).field("onEmpty", &Gun::onEmpty).method("Refill", &Gun::Refill);
  }

 private:
  void Refill(int rounds) { magazine.rounds += rounds; }
};

TEST(Content, ATemplateOverridesOnlyWhatDiffersFromTheOneItUses) {
  TestWorld world({registryOf<Gun>(),
                   {{"templates/test/BaseGun.yaml", R"(
    parameters: {rounds: 5}
    layer: Weapon
    components:
      Gun:
        magazine: {rounds: $rounds, reloadTime: 2}
        muzzle: "**/Muzzle"
        slots: Body/*
        onEmpty: [{call: Gun.Refill, argument: 10}, {object: Body, call: setActive, argument: false}]
    children:
      Body: {children: {Stock: {}, Barrel: {children: {Muzzle: {}}}, Rail: {}}})"},
                    {"templates/test/Pump.yaml", R"(
    use: test/BaseGun
    with: {rounds: 8}
    components:
      Gun: {kind: Shotgun, magazine: {reloadTime: 3}}
    children:
      Body/Stock: remove
      "**/Muzzle": {position: [0, 0, 1]})"}}});

  EXPECT_EQ(Template::inFolder("test").size(), 2u);
  EXPECT_FALSE(Template::find("../templates/test/Pump"));
  const auto copy = instantiate(Template::find("Pump"));
  Gun& gun = *copy->get<Gun>();
  EXPECT_EQ(gun.kind, Gun::Kind::Shotgun);
  // magazine is merged field by field: Pump gives reloadTime alone, and rounds still comes from
  // $rounds, which Pump sets to 8 in place of the default 5.
  EXPECT_EQ(gun.magazine.reloadTime, 3);
  EXPECT_EQ(gun.muzzle->path(), "Pump(Clone)/Body/Barrel/Muzzle");
  EXPECT_EQ(gun.muzzle->position().z, 1);
  EXPECT_EQ(gun.muzzle->layer(), layerNamed("Weapon"));
  EXPECT_THAT(gun.slots, ElementsAre(copy->find("Body/Barrel"), copy->find("Body/Rail")));

  // The two calls add 10 to the 8 rounds and switch Body off, which makes the muzzle below it
  // inactive too. The template keeps its 8 because the copy has a magazine of its own.
  gun.onEmpty.invoke();
  EXPECT_EQ(gun.magazine.rounds, 18);
  EXPECT_FALSE(gun.muzzle->isActive());
  EXPECT_EQ(Template::find("Pump").get<Gun>()->magazine.rounds, 8);
}

TEST(Content, TheCheckNamesFileLineAndCause) {
  // Each entry becomes the second line of Faulty.yaml and may lean on the first, which declares
  // the child Barrel. That is why Barel has a near match, a further children key is a duplicate,
  // and use: Faulty makes the template use itself.
  const std::pair<std::string, std::string> faults[] = {
      {"components: {Gum: {}}", "unknown component 'Gum'; did you mean 'Gun'?"},
      {"components: {Gun: {magazine: {round: 3}}}", "unknown Magazine field 'round'; did you mean 'rounds'?"},
      {"components: {Gun: {magazine: {rounds: many}}}", "expected a whole number, not 'many'"},
      {"components: {Gun: {kind: Rifel}}", "did you mean 'Rifle'?"},
      {"components: {Gun: {onEmpty: {call: Gun.Refil}}}", "unknown Gun method 'Refil'; did you mean 'Refill'?"},
      {"components: {Gun: {manual: guid}}", "unknown asset in notes/ 'guid'; did you mean 'guide'?"},
      {"components: {Gun: {bullet: Falty}}", "unknown template 'Falty'; did you mean 'Faulty'?"},
      {"components: {Gun: {muzzle: Barel}}", "unknown object 'Barel'; did you mean 'Barrel'?"},
      {"components: {Gun: {twin: Barrel}}", "'Barrel' has no Gun"},
      {"positon: [0, 0, 0]", "did you mean 'position'?"},
      {"layer: Wepon", "did you mean 'Weapon'?"},
      {"use: Faulty", "cycle: Faulty -> Faulty"},
      {"children: {}", "'children' is written twice"},
      {"tag: a: b", "illegal map value"}};
  for (const auto& [line, cause] : faults) {
    // A new world for each fault keeps one mistake from hiding another.
    TestWorld world(
        {registryOf<Gun>(), {{"notes/guide.txt", ""}, {"templates/Faulty.yaml", "children: {Barrel: {}}\n" + line}}});
    EXPECT_THAT(checkContent(world.content()), Contains(AllOf(HasSubstr("Faulty.yaml:2: "), HasSubstr(cause)))) << line;
  }
}

}  // namespace
}  // namespace kelvard
