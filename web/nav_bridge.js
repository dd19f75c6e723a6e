// The game's navigation on the web: Recast/Detour as the WebAssembly module
// @recast-navigation/wasm, driven through the same pipeline and queries the desktop build calls
// in C++ (src/engine/nav/nav_mesh_build.cpp, nav_mesh.cpp). The game's side is
// src/engine/nav/nav_mesh_web.cpp: it hands over plain numbers and typed arrays, gets numbers
// back, and names each mesh by a number.
const FAILURE = 0x80000000; // DT_FAILURE
const PARTIAL_RESULT = 1 << 6; // DT_PARTIAL_RESULT
const CONTOUR_TESS_WALL_EDGES = 1; // rcBuildContours' default flags
const WALKABLE_FLAG = 1; // the default query filter skips flag 0
const MAX_SEARCH_NODES = 2048;
const MAX_PATH_POLYS = 256;
const MAX_CORNERS = 64;
const MAX_VISITED = 16;

const failed = (status) => (status & FAILURE) !== 0;

export function makeNavBridge(R) {
  const rc = new R.Recast();
  const builder = new R.DetourNavMeshBuilder();
  const meshes = new Map();
  let nextId = 1;

  // Recast's intermediate results are freed whatever happens.
  function buildData(verts, areas, c) {
    const ctx = new R.rcContext();
    const nv = verts.length / 3;
    const nt = areas.length;
    const fVerts = new R.FloatArray();
    fVerts.copy(verts, verts.length);
    const tris = new R.IntArray();
    tris.copy(Int32Array.from({ length: nv }, (_, i) => i), nv);
    const fAreas = new R.UnsignedCharArray();
    fAreas.copy(areas, nt);
    const bounds = rc.calcBounds(fVerts, nv);
    const bmin = [0, 1, 2].map((i) => bounds.get_bmin(i));
    const bmax = [0, 1, 2].map((i) => bounds.get_bmax(i));
    const grid = rc.calcGridSize(bmin, bmax, c.cs);
    const solid = rc.allocHeightfield();
    const compact = rc.allocCompactHeightfield();
    const contours = rc.allocContourSet();
    const polys = rc.allocPolyMesh();
    const detail = rc.allocPolyMeshDetail();
    try {
      const ok =
        rc.createHeightfield(ctx, solid, grid.width, grid.height, bmin, bmax, c.cs, c.ch) &&
        rc.rasterizeTriangles(ctx, fVerts, nv, tris, fAreas, nt, solid, c.walkableClimb) &&
        (rc.filterLowHangingWalkableObstacles(ctx, c.walkableClimb, solid),
        rc.filterLedgeSpans(ctx, c.walkableHeight, c.walkableClimb, solid),
        rc.filterWalkableLowHeightSpans(ctx, c.walkableHeight, solid),
        true) &&
        rc.buildCompactHeightfield(ctx, c.walkableHeight, c.walkableClimb, solid, compact) &&
        rc.erodeWalkableArea(ctx, c.walkableRadius, compact) &&
        rc.buildDistanceField(ctx, compact) &&
        rc.buildRegions(ctx, compact, 0, c.minRegionArea, c.mergeRegionArea) &&
        rc.buildContours(ctx, compact, c.maxSimplificationError, c.maxEdgeLen, contours,
          CONTOUR_TESS_WALL_EDGES) &&
        rc.buildPolyMesh(ctx, contours, c.maxVertsPerPoly, polys) &&
        rc.buildPolyMeshDetail(ctx, polys, compact, c.detailSampleDist, c.detailSampleMaxError,
          detail);
      if (!ok || polys.get_npolys() === 0) return null;
      for (let i = 0; i < polys.get_npolys(); ++i) {
        if (polys.get_areas(i) === rc.get_WALKABLE_AREA()) polys.set_flags(i, WALKABLE_FLAG);
      }
      const params = new R.dtNavMeshCreateParams();
      builder.setPolyMeshCreateParams(params, polys);
      builder.setPolyMeshDetailCreateParams(params, detail);
      params.set_walkableHeight(c.agentHeight);
      params.set_walkableRadius(c.agentRadius);
      params.set_walkableClimb(c.agentMaxClimb);
      for (let i = 0; i < 3; ++i) {
        params.set_bmin(i, polys.get_bmin(i));
        params.set_bmax(i, polys.get_bmax(i));
      }
      params.set_cs(c.cs);
      params.set_ch(c.ch);
      params.set_buildBvTree(true);
      const result = builder.createNavMeshData(params);
      R.destroy(params);
      return result.get_success() ? result.get_navMeshData() : null;
    } finally {
      rc.freeHeightfield(solid);
      rc.freeCompactHeightfield(compact);
      rc.freeContourSet(contours);
      rc.freePolyMesh(polys);
      rc.freePolyMeshDetail(detail);
      fVerts.free();
      tris.free();
      fAreas.free();
      R.destroy(fVerts);
      R.destroy(tris);
      R.destroy(fAreas);
      R.destroy(ctx);
    }
  }

  // The nearest polygon and point within the extents; null when off the mesh.
  function nearest(m, pos) {
    const ref = new R.UnsignedIntRef();
    const point = new R.Vec3();
    const over = new R.BoolRef();
    const status = m.query.findNearestPoly(pos, m.extents, m.filter, ref, point, over);
    const found = !failed(status) && ref.get_value() !== 0
      ? { ref: ref.get_value(), point: [point.get_x(), point.get_y(), point.get_z()] }
      : null;
    R.destroy(ref);
    R.destroy(point);
    R.destroy(over);
    return found;
  }

  return {
    // verts: Float32Array of triangle corners; areas: Uint8Array, one per triangle; config: the
    // numbers of rcConfig and the agent's sizes. Returns the mesh's number, 0 when none.
    build(verts, areas, config) {
      const data = buildData(verts, areas, config);
      if (!data) return 0;
      const mesh = new R.NavMesh();
      if (!mesh.initSolo(data)) {
        R.destroy(mesh);
        return -1;
      }
      const query = new R.NavMeshQuery();
      if (failed(query.init(mesh, MAX_SEARCH_NODES))) {
        mesh.destroy();
        return -2;
      }
      const id = nextId++;
      meshes.set(id, { mesh, query, filter: new R.dtQueryFilter(), extents: config.extents });
      return id;
    },
    free(id) {
      const m = meshes.get(id);
      if (!m) return;
      m.query.destroy();
      m.mesh.destroy();
      R.destroy(m.filter);
      meshes.delete(id);
    },
    polygonCount(id) {
      const m = meshes.get(id);
      let count = 0;
      for (let i = 0; m && i < m.mesh.getMaxTiles(); ++i) {
        const tile = m.mesh.getTile(i);
        const header = tile && R.getPointer(tile) ? tile.get_header() : null;
        if (header && R.getPointer(header)) count += header.get_polyCount();
      }
      return count;
    },
    // [x, y, z] or null.
    samplePosition(id, pos) {
      const found = nearest(meshes.get(id), pos);
      return found ? found.point : null;
    },
    // { status: 0 complete, 1 partial, 2 invalid, corners: [x, y, z, ...] }
    findPath(id, from, to) {
      const m = meshes.get(id);
      const start = nearest(m, from);
      const end = nearest(m, to);
      if (!start || !end) return { status: 2, corners: [] };
      const polys = new R.UnsignedIntArray();
      const straight = new R.FloatArray();
      const flags = new R.UnsignedCharArray();
      const refs = new R.UnsignedIntArray();
      const count = new R.IntRef();
      const closest = new R.Vec3();
      const over = new R.BoolRef();
      try {
        const status = m.query.findPath(start.ref, end.ref, start.point, end.point, m.filter,
          polys, MAX_PATH_POLYS);
        const n = polys.get_size();
        if (failed(status) || n === 0) return { status: 2, corners: [] };
        const partial = (status & PARTIAL_RESULT) !== 0 || polys.get(n - 1) !== end.ref;
        let endPoint = end.point;
        if (partial) {
          m.query.closestPointOnPoly(polys.get(n - 1), end.point, closest, over);
          endPoint = [closest.get_x(), closest.get_y(), closest.get_z()];
        }
        if (failed(m.query.findStraightPath(start.point, endPoint, polys, straight, flags, refs,
          count, MAX_CORNERS, 0))) {
          return { status: 2, corners: [] };
        }
        const corners = [];
        for (let i = 0; i < 3 * count.get_value(); ++i) corners.push(straight.get(i));
        return { status: partial ? 1 : 0, corners };
      } finally {
        for (const o of [polys, straight, flags, refs]) o.free();
        for (const o of [polys, straight, flags, refs, count, closest, over]) R.destroy(o);
      }
    },
    // [x, y, z] or null.
    moveAlongSurface(id, from, to) {
      const m = meshes.get(id);
      const start = nearest(m, from);
      if (!start) return null;
      const result = new R.Vec3();
      const visited = new R.UnsignedIntArray();
      const height = new R.FloatRef();
      try {
        if (failed(m.query.moveAlongSurface(start.ref, start.point, to, m.filter, result, visited,
          MAX_VISITED))) {
          return null;
        }
        const reached = [result.get_x(), result.get_y(), result.get_z()];
        // moveAlongSurface keeps the start's height: put the point back on the surface.
        const n = visited.get_size();
        if (n > 0 && !failed(m.query.getPolyHeight(visited.get(n - 1), reached, height))) {
          reached[1] = height.get_value();
        }
        return reached;
      } finally {
        visited.free();
        for (const o of [result, visited, height]) R.destroy(o);
      }
    },
  };
}
