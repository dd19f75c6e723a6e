// Path queries on a built navigation mesh.
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

namespace engine {
namespace {

// Longest polygon corridor and longest corner list a query may return. Both size stack arrays in
// FindPath.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;

}  // namespace

int NavMesh::polygonCount() const {
  const dtNavMesh& mesh = *mesh_;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // A tile slot without a header holds no data and adds nothing to the count.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

// Every polygon we build is walkable: Detour's default query filter takes them all.
bool NavMesh::SamplePosition(const Vec3& position, Vec3& onMesh) const {
  const dtQueryFilter filter;
  // findNearestPoly also succeeds when the search box holds no polygon and then leaves ref at 0,
  // so the status alone does not prove a hit.
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&position.x, &settings_.searchExtents.x, &filter, &ref,
                                             nearest)) ||
      ref == 0) {
    return false;
  }
  onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

NavMeshPath NavMesh::FindPath(const Vec3& from, const Vec3& to) const {
  const dtQueryFilter filter;
  NavMeshPath path;
  const float* extents = &settings_.searchExtents.x;
  // A failed lookup is remembered too, so an unreachable target is not searched for again. The
  // method is const yet writes this cache, so calls on one mesh must not overlap.
  if (!target_.valid || std::memcmp(&target_.position, &to, sizeof(Vec3)) != 0) {
    dtPolyRef ref = 0;
    float nearest[3] = {0, 0, 0};
    const bool found =
        !dtStatusFailed(query_->findNearestPoly(&to.x, extents, &filter, &ref, nearest)) &&
        ref != 0;
    target_ = {true, to, found, ref, Vec3(nearest[0], nearest[1], nearest[2])};
  }
  dtPolyRef startRef = 0;
  float start[3];
  if (dtStatusFailed(query_->findNearestPoly(&from.x, extents, &filter, &startRef, start)) ||
      !target_.found || startRef == 0) {
    return path;  // invalid
  }
  const dtPolyRef endRef = static_cast<dtPolyRef>(target_.ref);
  float end[3] = {target_.nearest.x, target_.nearest.y, target_.nearest.z};
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  // A corridor that stops short of endRef counts as partial even without Detour's flag, for
  // instance when it filled all kMaxPathPolys entries.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
  // Pulls the end onto the last polygon reached; otherwise the straight path would aim at a point
  // outside the corridor.
  if (partial) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(start, end, polys, polyCount, corners, nullptr,
                                              nullptr, &cornerCount, kMaxCorners))) {
    return path;
  }
  // Set only after both searches succeeded, so the earlier returns hand back the default Invalid
  // with no corners.
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  for (int i = 0; i < cornerCount; ++i) {
    path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  }
  return path;
}

bool NavMesh::MoveAlongSurface(const Vec3& from, const Vec3& to, Vec3& reached) const {
  const dtQueryFilter filter;
  dtPolyRef startRef = 0;
  float start[3];
  // The start is snapped to the mesh first, so a `from` slightly off the surface still works.
  if (dtStatusFailed(query_->findNearestPoly(&from.x, &settings_.searchExtents.x, &filter,
                                             &startRef, start)) ||
      startRef == 0) {
    return false;
  }
  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  float result[3];
  if (dtStatusFailed(query_->moveAlongSurface(startRef, start, &to.x, &filter, result, visited,
                                              &visitedCount, kMaxVisited))) {
    return false;
  }
  // moveAlongSurface keeps the start's height: put the point back on the surface.
  float height = result[1];
  // The height is read from the last polygon visited; if that fails, the start's height stays.
  if (visitedCount > 0 &&
      dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], result, &height))) {
    result[1] = height;
  }
  reached = Vec3(result[0], result[1], result[2]);
  return true;
}

}  // namespace engine
