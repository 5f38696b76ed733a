#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/math/color.h"
#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

class CarLaps;
class CarCamera;

/// "1st", "2nd", "3rd", then the number and "th" (so 21th too).
std::string serialNum(int n);
/// Minutes, seconds and milliseconds, each of at least two digits: 83.5 s is "01:23:500".
std::string raceTimeText(float seconds);

/// One gate of the track, made by the referee: a car entering it tells its `CarLaps`.
class Waypoint final : public Component {
 public:
  int num = 0;
  bool isLast = false;

  static void describe(Type<Waypoint>& type);

 private:
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void tell(Collider& other) const;
};

/// The referee of a lap race: turns the route into gates, counts laps and gates of every `CarLaps`, keeps the live
/// order and its readouts, and opens the finish panel with places, times and the prize when the player's car
/// finishes. It must have its first frame before the cars have theirs.
class LapsManager final : public Component {
 public:
  struct CarInfo {
    std::string name;
    Color carColor;
    float time = 0;  // seconds from the start
    bool isPlayer = false;
  };

  static inline Static<Ref<LapsManager>> instance;
  static inline Static<int> lapsCount{1};

  std::vector<Ref<SceneObject>> waypoints;
  Vec3 colliderSize{50, 45, 1};    // metres across, high and deep
  std::vector<Ref<CarLaps>> cars;  // still racing, the leader first
  std::vector<Ref<Text>> leaderBoardPositions;
  Ref<Text> lapsText, positionText;
  Ref<SceneObject> finishMenu;
  std::vector<Ref<SceneObject>> toDisable;
  Ref<SceneObject> holderLeaderboard;
  Template leaderboardPositionPrefab;
  Ref<Text> playerPos1, playerPos2, totalTrackXP, totalDriftXP, mapName, bonusTxt;
  Ref<Image> trophyImage;
  std::vector<Sprite> trophyImgs;
  float startTime = 0;
  int startXP = 0;
  int startDrift = 0;
  bool finished = false;
  std::vector<CarInfo> finishedCars;
  std::vector<Ref<SceneObject>> positionsAnimators;  // finish rows still hidden

  static void RegisterCar(CarLaps& car);
  static void UnregisterCar(CarLaps& car);
  void FinishMenu();
  void NewFinishMenuPosition(const CarInfo& carInfo, int pos);
  void NewFinishMenuPosition(CarLaps& lapsCar, int pos);
  void UpdatePlayerStatsFinish(int pos);
  void Restart();
  void Garage();

  int finishedCount() const { return static_cast<int>(finishedCars.size()); }

  static void describe(Type<LapsManager>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;

  void buildGates();
  void writeRow(int row, const std::string& who, Color colour);
  void recordFinish(CarLaps& car);
  Ref<SceneObject> newRow(int pos, const std::string& name, const std::string& time, bool isPlayer);
  int prizeFor(int pos) const;
  TimedSequence revealRows();
};

/// On every racing car: its lap and last gate, for the referee.
class CarLaps final : public Component {
 public:
  int currentLap = 0;
  int currentWaypoint = 1;  // a car starts as if gate 1 were passed
  bool isLastWaypoint = false;
  Color carColor;
  bool isPlayer = false;
  bool finished = false;

  void OnWaypoint(const Waypoint& waypoint);

  static void describe(Type<CarLaps>& type);

 private:
  void onFirstFrame() override;
  void finish();
};

}  // namespace kelvard
