// Building a navigation mesh: Recast voxelises the triangles, keeps the walkable surface and
// turns it into polygons; Detour makes them a queryable mesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default query filter skips flag 0
// Limits the nodes one search may open; a route that needs more can come back partial.
constexpr int kMaxSearchNodes = 2048;

// Owners of Recast's intermediate results.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Runs on every way out of Build, including after a failed step when later members are still
  // null, which Recast's free functions accept.
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig MakeConfig(const NavMeshBuildSettings& s, const std::vector<float>& verts) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12 / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells: at a cell size of 0.25, 64 cells cover 4 square units, and
  // smaller isolated regions are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * s.cellSize;
  cfg.detailSampleMaxError = s.cellHeight;
  // The bounds must come first, since the grid size is worked out from them.
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Walkable triangles face up within the slope limit.
std::vector<unsigned char> MarkWalkable(const std::vector<Vec3>& triangles, float maxSlope) {
  // The y of a unit normal is the cosine of the slope. A limit of 45 degrees gives about 0.707, so
  // a level floor (1) passes, while a wall (0) and a ceiling (-1) do not. The corner order decides
  // which way the normal points.
  const float minUp = std::cos(glm::radians(maxSlope));
  std::vector<unsigned char> areas(triangles.size() / 3, RC_NULL_AREA);
  for (size_t i = 0; i < areas.size(); ++i) {
    const Vec3 n = Normalize(glm::cross(triangles[3 * i + 1] - triangles[3 * i],
                                        triangles[3 * i + 2] - triangles[3 * i]));
    if (n.y > minUp) areas[i] = RC_WALKABLE_AREA;
  }
  return areas;
}

// Fills parts.solid and then parts.compact. Triangles not marked walkable are rasterised as well,
// because they still take away headroom and block the way.
bool Voxelise(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
              const std::vector<unsigned char>& areas, RecastParts& parts) {
  parts.solid = rcAllocHeightfield();
  if (!parts.solid ||
      !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch) ||
      !rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()),
                            *parts.solid, cfg.walkableClimb)) {
    return false;
  }
  // The order matters: this filter can make low obstacles walkable again, and the next two then
  // remove ledges and places without enough headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
  parts.compact = rcAllocCompactHeightfield();
  // Erosion comes last and shrinks the walkable area by the agent's radius, so that queries can
  // treat the agent as a point.
  return parts.compact &&
         rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid,
                                   *parts.compact) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact);
}

// Each step feeds on the one before: distance field, regions, contours, polygons, then height
// detail. The chain stops at the first failure, and parts still owns whatever was allocated.
bool Polygonise(rcContext& ctx, const rcConfig& cfg, RecastParts& parts) {
  parts.contours = rcAllocContourSet();
  parts.polys = rcAllocPolyMesh();
  parts.detail = rcAllocPolyMeshDetail();
  if (!parts.contours || !parts.polys || !parts.detail ||
      !rcBuildDistanceField(&ctx, *parts.compact) ||
      !rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                       *parts.contours) ||
      !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys) ||
      !rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *parts.detail)) {
    return false;
  }
  // rcBuildPolyMesh leaves the flags at 0, so without this loop no query would find a polygon.
  for (int i = 0; i < parts.polys->npolys; ++i) {
    if (parts.polys->areas[i] == RC_WALKABLE_AREA) parts.polys->flags[i] = kWalkableFlag;
  }
  // A mesh without polygons counts as a failure, which lets Build return null instead of an empty
  // mesh.
  return parts.polys->npolys > 0;
}

// Packs the Recast results into one block allocated by Detour. The block is a copy, so it outlives
// parts, and the caller must free it or hand it to a mesh.
bool MakeDetourData(const NavMeshBuildSettings& s, const rcConfig& cfg, const RecastParts& parts,
                    unsigned char** data, int* size) {
  const rcPolyMesh& pm = *parts.polys;
  const rcPolyMeshDetail& dm = *parts.detail;
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = dm.meshes;
  params.detailVerts = dm.verts;
  params.detailVertsCount = dm.nverts;
  params.detailTris = dm.tris;
  params.detailTriCount = dm.ntris;
  // These three are in world units, unlike the cell counts of the same names in rcConfig.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  return dtCreateNavMeshData(&params, data, size);
}

}  // namespace

void NavMesh::Deleters::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void NavMesh::Deleters::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

// Members are destroyed in reverse order of declaration, so query_ goes before the mesh_ it points
// to. Keep that order in the class.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& triangles,
                                        const NavMeshBuildSettings& settings) {
  const std::vector<float> verts = BuildInput(triangles, settings);
  if (verts.empty()) return nullptr;
  // False turns off Recast's own logging and timers.
  rcContext ctx(false);
  const rcConfig cfg = MakeConfig(settings, verts);
  RecastParts parts;
  unsigned char* data = nullptr;
  int size = 0;
  if (!Voxelise(ctx, cfg, verts, MarkWalkable(triangles, settings.agentMaxSlope), parts) ||
      !Polygonise(ctx, cfg, parts) || !MakeDetourData(settings, cfg, parts, &data, &size)) {
    Log::Error("NavMesh: no walkable surface among " + std::to_string(verts.size() / 9) +
               " triangles");
    return nullptr;
  }
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->settings_ = settings;
  nav->mesh_.reset(dtAllocNavMesh());
  // DT_TILE_FREE_DATA passes ownership of the block to the mesh, which frees it when it is
  // destroyed itself.
  if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // not taken by the mesh
    Log::Error("NavMesh: Detour refused the mesh");
    return nullptr;
  }
  nav->query_.reset(dtAllocNavMeshQuery());
  if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_.get(), kMaxSearchNodes))) {
    Log::Error("NavMesh: no query");
    return nullptr;
  }
  return nav;
}

}  // namespace engine
