#pragma once
// A navigation mesh over Recast/Detour: the walkable surface of a course, and path queries on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class SceneObject;

enum class NavMeshPathStatus {
  Complete,  // reaches the destination
  Partial,   // ends at the reachable point nearest to the destination
  Invalid,   // no path: no mesh, or start or destination too far from it
};

struct NavMeshBuildSettings {
  float cellSize = 0.25f;      // horizontal resolution
  float cellHeight = 0.1f;     // vertical resolution; paths run about this far above the floor
  float agentRadius = 0.4f;    // the mesh keeps this far from its edges
  float agentHeight = 1.6f;    // clearance needed under overhangs
  float agentMaxClimb = 0.4f;  // steps up to this height are walkable
  float agentMaxSlope = 45;    // degrees
  int floorLayer = 10;         // BuildFromFloors takes the colliders on this layer
  // Half sizes of the box searched around a position for the nearest point of the mesh.
  Vec3 searchExtents{2, 4, 2};
};

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  std::vector<Vec3> corners;  // from the start point to the end point
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The walkable surface among `triangles` (world space, three corners each, counter-clockwise
  // seen from the walkable side). Null (and an error line) when nothing is walkable.
  static std::unique_ptr<NavMesh> Build(const std::vector<Vec3>& triangles,
                                        const NavMeshBuildSettings& settings = {});
  // From the enabled solid colliders on the floor layer, on `root` and its active descendants.
  static std::unique_ptr<NavMesh> BuildFromFloors(const SceneObject& root,
                                                  const NavMeshBuildSettings& settings = {});
  static void CollectFloorTriangles(const SceneObject& root, int floorLayer,
                                    std::vector<Vec3>& triangles);

  // The nearest point of the mesh within the search extents of `position`.
  bool SamplePosition(const Vec3& position, Vec3& onMesh) const;
  NavMeshPath FindPath(const Vec3& from, const Vec3& to) const;
  // Walks on the surface from `from` (on the mesh) towards `to`; stops at the mesh's edge.
  bool MoveAlongSurface(const Vec3& from, const Vec3& to, Vec3& reached) const;

  int polygonCount() const;
  const NavMeshBuildSettings& settings() const { return settings_; }

 private:
  struct Deleters {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
  };
  NavMesh() = default;
  // The corners of `triangles` as the flat x, y, z list both builds take; empty (and an error
  // line) when there is nothing to build or the settings cannot build it.
  static std::vector<float> BuildInput(const std::vector<Vec3>& triangles,
                                       const NavMeshBuildSettings& settings);

  NavMeshBuildSettings settings_;
#if defined(__EMSCRIPTEN__)
  // The web runs Recast/Detour as the page's own WebAssembly module: the mesh's number there
  // (nav_mesh_web.cpp, web/nav_bridge.js).
  int bridgeMesh_ = 0;
#else
  std::unique_ptr<dtNavMesh, Deleters> mesh_;
  std::unique_ptr<dtNavMeshQuery, Deleters> query_;
  // The polygon nearest to the last destination asked for: a racer keeps its target for many
  // frames, so FindPath looks it up once per target.
  struct NearestPoly {
    bool valid = false;
    Vec3 position{0};  // compared bit for bit
    bool found = false;
    uint64_t ref = 0;
    Vec3 nearest{0};
  };
  mutable NearestPoly target_;
#endif
};

}  // namespace engine
