#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/type.h"
#include "vehicles/racing/racing_line.h"

namespace kelvard {

class MeshRenderer;

/// The tag that the opponent spawners give the cars they make.
inline constexpr std::string_view kOpponentTag = "OffroadSpawn";

/// Marks the body mesh of a car, whose "paint" material carries the car's colour.
class p_Deadbody final : public Component {
 public:
  static void describe(Type<p_Deadbody>&) {}
};

/// The colour of a car's paint, and painting it: the body mesh's material named "paint" (or its first).
Color paintOf(const SceneObject& car);
void paintCar(const SceneObject& car, Color colour);
/// Tints the "paint" material (or the first) of a body.
void paintBody(MeshRenderer& body, Color colour);
/// The paint equipped on that car in the garage, from the shop's palette of this run; white without one.
Color carPaint(const std::string& car);
/// Whether a computer drives the car rather than the player.
bool drivenByComputer(const SceneObject& car);
/// The player's car after the finish line: control off, the engine killed, most of its speed taken away.
void stopFinishedCar(SceneObject& car);

/// The route of a lap, in driving order: the opponents follow it and the referee builds its gates from it.
class AiWaypointsContainer final : public Component {
 public:
  std::vector<Ref<SceneObject>> waypoints;
  /// How far the racing line may stray from the route's points to either side, in metres: about the road's half
  /// width, less half a car and a margin.
  float roadHalfWidth = 0;

  /// The racing line through the route, made the first time it is asked for.
  const RacingLine& line();

  static void describe(Type<AiWaypointsContainer>& type);

 private:
  std::optional<RacingLine> line_;
};

/// The opponents' palette, kept across scene loads; the garage's paint shop fills it once per run.
class RandomColorManager final : public Component {
 public:
  static inline Static<Ref<RandomColorManager>> instance;
  std::vector<Color> colors;

  /// A palette colour, or with none a random one with every channel at least 0.1.
  static Color getRandomColor();

  static void describe(Type<RandomColorManager>& type);

 private:
  void onWake() override;
};

/// The names that the opponents of a scene take, each once.
class RandomCarNames final : public Component {
 public:
  static inline Static<Ref<RandomCarNames>> instance;
  std::vector<std::string> names;

  /// Renames the car with a name not used yet; with none left it keeps its own.
  static void GetRandomName(SceneObject& car);

  static void describe(Type<RandomCarNames>& type);

 private:
  void onWake() override { instance = this; }
};

/// On opponent templates: a colour from the palette and a name from the list, the first time it is switched on.
class CarRandomColor final : public Component {
 public:
  bool colSet = false;

  void NewColor(Color colour);

  static void describe(Type<CarRandomColor>& type);

 private:
  void onEnable() override;
};

}  // namespace kelvard
