#pragma once
// The course of the stage to be played: built from the stage table's template, named "Stage" at
// the world origin. It moves the course's floors to the floor layer, keeps a view of each coin,
// and writes the racers' start positions and the goal position from the course's markers into
// the racer models.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "presentation/coin_view.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class StageView {
 public:
  static constexpr const char* kStageName = "Stage";

  explicit StageView(engine::World& world);

  // Builds the course of UserDataModel's next stage; does nothing while a course exists.
  void create();
  // Destroys the course (at the end of the frame); harmless without one.
  void delete_();
  void setActive(bool active);
  // Makes the course a child of `parent`, keeping its world placement.
  void setParent(engine::SceneObject* parent);
  // Every coin shown again in its "Default" state: a new race on this course.
  void Startup();
  void Update();
  // The player touched `coin`: its pickup animation and a coin effect where it stands.
  void GetCoin(const engine::SceneObject& coin);

  // The course's root while a course exists.
  engine::SceneObject* prefab() const;
  std::vector<CoinView>& coinViews() { return coinViews_; }

 private:
  void CollectCoins(engine::SceneObject& root);
  void ReadCourse(engine::SceneObject& root);
  static void WriteStartPositions(int marker, const engine::Vec3& at);
  static void WriteGoalPosition(const engine::Vec3& at);

  engine::World& world_;
  engine::ObjectHandle prefab_;
  std::vector<CoinView> coinViews_;
};
