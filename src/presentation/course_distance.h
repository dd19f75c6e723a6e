#pragma once
// How far a racer has left to run to the goal line, measured along the course: the length of its
// path over the course's navigation mesh up to where that path crosses the goal line's plane (the
// goal volume's thin side). A straight line to the goal volume's centre, 20 m above the floor,
// ranks a racer on the inside of a bend ahead of one nearer the line by the course.
#include "engine/core/math.h"

namespace engine {
class World;
}

class CourseDistance {
 public:
  // The course now in `world`: its goal volume ("GoalCollider") and navigation mesh, looked up
  // again at each measure (the mesh comes and goes with the course). `goalMarker` is where the
  // racers head for, beyond the line; without a goal volume the line runs through it, square to
  // the last stretch of the course.
  CourseDistance(engine::World& world, const engine::Vec3& goalMarker);

  // Metres along the course from `from` to the goal line; 0 at or past it.
  float ToGoalLine(const engine::Vec3& from) const;

 private:
  // Signed: below 0 before the line's plane, above it past it.
  float PastTheLine(const engine::Vec3& at) const { return glm::dot(at - linePoint_, normal_); }
  // Whether `at` is within the line's width (the plane runs on beside the course too).
  bool WithinTheLine(const engine::Vec3& at) const;
  // How far along the stretch a→b it first crosses the line, or a negative number.
  float Crossing(const engine::Vec3& a, const engine::Vec3& b) const;

  engine::World& world_;
  engine::Vec3 marker_;
  engine::Vec3 linePoint_{0};
  engine::Vec3 normal_{0, 0, -1};  // points from the course across the line
  engine::Vec3 along_{1, 0, 0};    // along the line, horizontal
  float halfWidth_ = 0;
  bool hasLine_ = false;
};
