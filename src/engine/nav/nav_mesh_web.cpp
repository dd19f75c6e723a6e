// Navigation on the web: the same Recast/Detour pipeline and queries as nav_mesh_build.cpp and
// nav_mesh.cpp, run by the page's Recast/Detour WebAssembly module (web/nav_bridge.js) instead
// of a linked library. Numbers cross as the game's own floats; the bridge keeps the meshes.
#include <emscripten.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

// rcConfig's numbers as the desktop derives them (MakeConfig in nav_mesh_build.cpp), then the
// agent's sizes and the search extents: 19 floats.
constexpr int kConfigFloats = 19;

// The order is a contract with NavBridgeBuild, which reads the values by index. Adding one means
// changing kConfigFloats, the literal 19 in the script and the indices there. With the default
// settings, slots 3 to 6 hold 16, 4, 2 and 48. Bounds and grid size, which the desktop also keeps
// in rcConfig, are not in the list.
void MakeConfig(const NavMeshBuildSettings& s, float* c) {
  const float values[kConfigFloats] = {s.cellSize,
                                       s.cellHeight,
                                       s.agentMaxSlope,
                                       std::ceil(s.agentHeight / s.cellHeight),
                                       std::floor(s.agentMaxClimb / s.cellHeight),
                                       std::ceil(s.agentRadius / s.cellSize),
                                       static_cast<float>(static_cast<int>(12 / s.cellSize)),
                                       1.3f,
                                       8 * 8,
                                       20 * 20,
                                       6,
                                       6 * s.cellSize,
                                       s.cellHeight,
                                       s.agentHeight,
                                       s.agentRadius,
                                       s.agentMaxClimb,
                                       s.searchExtents.x,
                                       s.searchExtents.y,
                                       s.searchExtents.z};
  for (int i = 0; i < kConfigFloats; ++i) c[i] = values[i];
}

// Walkable triangles face up within the slope limit (as on the desktop).
std::vector<unsigned char> MarkWalkable(const std::vector<Vec3>& triangles, float maxSlope) {
  // Written out because Recast's header is not included here; it has to equal the library's
  // constant.
  constexpr unsigned char kWalkableArea = 63;  // RC_WALKABLE_AREA
  // A limit of 60 degrees gives 0.5, so a slope of 45 degrees, whose normal has a y of about
  // 0.707, is accepted.
  const float minUp = std::cos(glm::radians(maxSlope));
  std::vector<unsigned char> areas(triangles.size() / 3, 0);
  for (size_t i = 0; i < areas.size(); ++i) {
    const Vec3 n = Normalize(glm::cross(triangles[3 * i + 1] - triangles[3 * i],
                                        triangles[3 * i + 2] - triangles[3 * i]));
    if (n.y > minUp) areas[i] = kWalkableArea;
  }
  return areas;
}

// The bridge is there, or every call says so once and nothing is built.
// clang-format off (JavaScript inside)
EM_JS(int, NavBridgeReady, (), { return Module.navBridge ? 1 : 0; });

// Pointers arrive as byte addresses, while HEAPF32 is indexed in floats of 4 bytes, hence the
// shifts: address 1024 is index 256. The areas are bytes and need none. Vertices and areas are
// copied with slice, so the bridge's arrays do not depend on vectors that die when Build returns;
// config is only a view, read at once into cfg.
EM_JS(int, NavBridgeBuild,
      (const float* verts, int floatCount, const unsigned char* areas, int triangleCount,
       const float* config),
      {
        const c = HEAPF32.subarray(config >> 2, (config >> 2) + 19);
        const cfg = {
          cs : c[0],
          ch : c[1],
          walkableSlopeAngle : c[2],
          walkableHeight : c[3],
          walkableClimb : c[4],
          walkableRadius : c[5],
          maxEdgeLen : c[6],
          maxSimplificationError : c[7],
          minRegionArea : c[8],
          mergeRegionArea : c[9],
          maxVertsPerPoly : c[10],
          detailSampleDist : c[11],
          detailSampleMaxError : c[12],
          agentHeight : c[13],
          agentRadius : c[14],
          agentMaxClimb : c[15],
          extents : [ c[16], c[17], c[18] ]
        };
        return Module.navBridge.build(HEAPF32.slice(verts >> 2, (verts >> 2) + floatCount),
                                      HEAPU8.slice(areas, areas + triangleCount), cfg);
      });

// Gives the mesh's memory in the other module back; the number must not be used afterwards.
EM_JS(void, NavBridgeFree, (int mesh), { Module.navBridge.free(mesh); });
EM_JS(int, NavBridgePolygonCount, (int mesh), { return Module.navBridge.polygonCount(mesh); });

// A point in and out: three floats at `point`; `out` takes the answer.
EM_JS(int, NavBridgeSample, (int mesh, const float* point, float* out), {
  const p = HEAPF32.subarray(point >> 2, (point >> 2) + 3);
  const r = Module.navBridge.samplePosition(mesh, [ p[0], p[1], p[2] ]);
  if (!r) return 0;
  HEAPF32.set(r, out >> 2);
  return 1;
});

// Returns 0 without touching `out` when the bridge has no answer. The points cross as plain
// arrays, because the bridge's module has a memory of its own and cannot follow the game's
// pointers.
EM_JS(int, NavBridgeMove, (int mesh, const float* from, const float* to, float* out), {
  const f = HEAPF32.subarray(from >> 2, (from >> 2) + 3);
  const t = HEAPF32.subarray(to >> 2, (to >> 2) + 3);
  const r = Module.navBridge.moveAlongSurface(mesh, [ f[0], f[1], f[2] ], [ t[0], t[1], t[2] ]);
  if (!r) return 0;
  HEAPF32.set(r, out >> 2);
  return 1;
});

// The status (0 complete, 1 partial, 2 invalid); up to `maxCorners` corners into `out`, their
// count into `*count`.
EM_JS(int, NavBridgePath,
      (int mesh, const float* from, const float* to, float* out, int maxCorners, int* count), {
        const f = HEAPF32.subarray(from >> 2, (from >> 2) + 3);
        const t = HEAPF32.subarray(to >> 2, (to >> 2) + 3);
        const r = Module.navBridge.findPath(mesh, [ f[0], f[1], f[2] ], [ t[0], t[1], t[2] ]);
        const n = Math.min(r.corners.length / 3, maxCorners);
        HEAPF32.set(r.corners.slice(0, 3 * n), out >> 2);
        HEAP32[count >> 2] = n;
        return r.status;
      });
// clang-format on

constexpr int kMaxCorners = 64;

}  // namespace

// No Detour objects exist in this build, so the deleters the header declares have nothing to free.
void NavMesh::Deleters::operator()(dtNavMesh*) const {}
void NavMesh::Deleters::operator()(dtNavMeshQuery*) const {}

// The bridge cannot see when a C++ object dies, so its mesh is released by number here. Zero means
// none was assigned. Copying is deleted in the class, which keeps two objects from freeing the
// same number.
NavMesh::~NavMesh() {
  if (bridgeMesh_ > 0) NavBridgeFree(bridgeMesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& triangles,
                                        const NavMeshBuildSettings& settings) {
  const std::vector<float> verts = BuildInput(triangles, settings);
  if (verts.empty()) return nullptr;
  // Has to come before the other bridge calls, which use Module.navBridge without testing it. The
  // query methods can rely on this check, since a NavMesh is created only further down in this
  // function.
  if (!NavBridgeReady()) {
    Log::Error("NavMesh: the page has no navigation module (web/nav_bridge.js)");
    return nullptr;
  }
  float config[kConfigFloats];
  MakeConfig(settings, config);
  const std::vector<unsigned char> areas = MarkWalkable(triangles, settings.agentMaxSlope);
  // Two triangles are passed as 18 floats and 2 area bytes; the bridge gets both counts because a
  // pointer carries no length.
  const int mesh = NavBridgeBuild(verts.data(), static_cast<int>(verts.size()), areas.data(),
                                  static_cast<int>(areas.size()), config);
  // A positive result is the mesh's number, zero means nothing was walkable, and a negative one
  // that Detour could not take the data.
  if (mesh <= 0) {
    Log::Error(mesh == 0 ? "NavMesh: no walkable surface among " +
                               std::to_string(verts.size() / 9) + " triangles"
                         : std::string("NavMesh: Detour refused the mesh"));
    return nullptr;
  }
  // Created only once the bridge has returned a usable number, so each instance has a mesh to
  // query and to free.
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->settings_ = settings;
  nav->bridgeMesh_ = mesh;
  return nav;
}

int NavMesh::polygonCount() const {
  return NavBridgePolygonCount(bridgeMesh_);
}

bool NavMesh::SamplePosition(const Vec3& position, Vec3& onMesh) const {
  float out[3];
  // Passing the address of x relies on Vec3 holding x, y and z as consecutive floats. The answer
  // goes to a local array first, so onMesh keeps its value on a miss.
  if (!NavBridgeSample(bridgeMesh_, &position.x, out)) return false;
  onMesh = Vec3(out[0], out[1], out[2]);
  return true;
}

NavMeshPath NavMesh::FindPath(const Vec3& from, const Vec3& to) const {
  float corners[kMaxCorners * 3];
  // The script caps the count at kMaxCorners, so the array cannot overflow: a path of 70 corners
  // yields its first 64, which are 192 floats.
  int count = 0;
  const int status = NavBridgePath(bridgeMesh_, &from.x, &to.x, corners, kMaxCorners, &count);
  NavMeshPath path;
  // Any status above 1 returns the default path, Invalid and without corners, whatever count says.
  if (status > 1) return path;
  // Only 0 and 1 are expected here; they must keep the meaning the bridge gives them, as the enum
  // is not shared with the script.
  path.status = status == 1 ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  for (int i = 0; i < count; ++i) {
    path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  }
  return path;
}

bool NavMesh::MoveAlongSurface(const Vec3& from, const Vec3& to, Vec3& reached) const {
  float out[3];
  // As in SamplePosition, `reached` is written only on success, so a caller must check the result
  // before using it.
  if (!NavBridgeMove(bridgeMesh_, &from.x, &to.x, out)) return false;
  reached = Vec3(out[0], out[1], out[2]);
  return true;
}

}  // namespace engine
