/*
 * Sorts a world's mesh renderers into the lists that a frame draws from. For each renderer
 * CollectDraws works out a world box, tests it against the shadow volume and then the view
 * frustum, and files its submeshes as instanced opaque batches, single skinned draws or single
 * transparent draws. Skinned entries refer to their matrices by index into the shared skins list.
 * Sorting comes last, because the batchers address batches by position while they are being
 * filled.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Draws that agree on all four fields can share one instanced batch.
struct BatchKey {
  uint64_t mesh;
  int subMesh;
  uint64_t material;
  bool receive;
  bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    // Different keys may hash alike; the equality above tells them apart, so a collision costs
    // only time.
    return std::hash<uint64_t>()(k.mesh * 1000003u ^ k.material * 7919u ^
                                 static_cast<uint64_t>(k.subMesh) * 31u ^ (k.receive ? 1u : 0u));
  }
};

// Groups instances by key into a vector owned by the caller. The index stores positions rather
// than pointers, since the vector may reallocate as it grows. While a batcher is in use, nothing
// else may add, remove or reorder entries in that vector.
class Batcher {
 public:
  explicit Batcher(std::vector<InstanceBatch>& batches) : batches_(batches) {}
  void Add(const std::shared_ptr<const Mesh>& mesh, int subMesh, const Material* material,
           bool receive, const Mat4& model, float distance) {
    const BatchKey key{mesh->id(), subMesh, material ? material->id() : 0, receive};
    // The current size is the position the new batch is about to take; for a known key the stored
    // position is kept and nothing is inserted.
    auto [it, inserted] = index_.try_emplace(key, batches_.size());
    if (inserted) {
      batches_.push_back({mesh, subMesh, material, receive, distance, {}, {}});
    }
    InstanceBatch& batch = batches_[it->second];
    batch.nearest = std::min(batch.nearest, distance);
    batch.instances.push_back(model);
    batch.depths.push_back(distance);
  }

 private:
  std::vector<InstanceBatch>& batches_;
  std::unordered_map<BatchKey, size_t, BatchKeyHash> index_;
};

// Bounds of a skinned mesh: its bind-pose box carried by the first bone, grown to allow for
// limbs that move away from it.
void SkinnedBounds(const Mesh& mesh, const std::vector<Mat4>& bones, const Mat4& own, Vec3& mn,
                   Vec3& mx) {
  TransformBounds(bones.empty() ? own : bones[0], mesh.boundsMin, mesh.boundsMax, mn, mx);
  // Half the full size is added on each side, which doubles the box: -1 to 1 becomes -2 to 2.
  const Vec3 grow = (mx - mn) * 0.5f;
  mn -= grow;
  mx += grow;
}

}  // namespace

Frustum Frustum::FromMatrix(const Mat4& m) {
  Frustum f;
  // Each plane is the clip-space w row plus or minus another row, since a visible point has x, y
  // and z between -w and w. The planes are not normalized, so their values give a side but not a
  // distance.
  const Mat4 t = glm::transpose(m);  // rows of m as columns
  f.planes[0] = t[3] + t[0];
  f.planes[1] = t[3] - t[0];
  f.planes[2] = t[3] + t[1];
  f.planes[3] = t[3] - t[1];
  f.planes[4] = t[3] + t[2];
  f.planes[5] = t[3] - t[2];
  return f;
}

// If even the farthest corner is behind one plane, the whole box is outside. The test errs towards
// true: a box near a frustum corner can pass while not being visible.
bool Frustum::Intersects(const Vec3& mn, const Vec3& mx) const {
  for (const Vec4& p : planes) {
    // The box corner farthest along the plane's normal.
    const Vec3 far(p.x >= 0 ? mx.x : mn.x, p.y >= 0 ? mx.y : mn.y, p.z >= 0 ? mx.z : mn.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
  }
  return true;
}

void TransformBounds(const Mat4& m, const Vec3& localMin, const Vec3& localMax, Vec3& outMin,
                     Vec3& outMax) {
  const Vec3 centre = (localMin + localMax) * 0.5f;
  const Vec3 extent = (localMax - localMin) * 0.5f;
  const Vec3 c = Vec3(m * Vec4(centre, 1));
  const glm::mat3 a(m);
  // Absolute values add up each axis's reach, giving an axis-aligned box around the turned one
  // without visiting eight corners. A unit half-extent square turned by 45 degrees reaches 0.707 +
  // 0.707 = 1.414 along each of its plane's axes.
  const Vec3 e = glm::abs(a[0]) * extent.x + glm::abs(a[1]) * extent.y + glm::abs(a[2]) * extent.z;
  outMin = c - e;
  outMax = c + e;
}

void DrawList::Clear() {
  opaque.clear();
  skinnedOpaque.clear();
  transparent.clear();
  shadowCasters.clear();
  skinnedCasters.clear();
  skins.clear();
  blobCasters.clear();
  grounds.clear();
  drawn = culled = 0;
}

void CollectDraws(const World& world, const ViewInfo& view, DrawList& out) {
  out.Clear();
  std::vector<MeshRenderer*> renderers;
  MeshRenderer::CollectAll(world, renderers);
  Batcher opaque(out.opaque);
  Batcher casters(out.shadowCasters);
  for (MeshRenderer* r : renderers) {
    const auto& mesh = r->mesh();
    if (!mesh || mesh->indices.empty() || !r->isActiveAndEnabled()) continue;
    const Mat4 model = r->gameObject().transform().localToWorldMatrix();
    auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
    int skinIndex = -1;
    Vec3 mn, mx;
    if (skinned && mesh->skinned()) {
      // The slot is added first so the matrices are computed in place, and taken back if there are
      // none. An index is kept because later additions may move the vector's elements.
      out.skins.emplace_back();
      skinned->ComputeSkinMatrices(out.skins.back());
      if (out.skins.back().empty()) {
        out.skins.pop_back();  // no joints: drawn as it stands, in the bind pose
      } else {
        skinIndex = static_cast<int>(out.skins.size() - 1);
      }
    }
    if (skinIndex >= 0) {
      SkinnedBounds(*mesh, out.skins[skinIndex], model, mn, mx);
    } else {
      TransformBounds(model, mesh->boundsMin, mesh->boundsMax, mn, mx);
    }
    const Vec3 centre = (mn + mx) * 0.5f;
    // Signed distance of the box's centre along the view direction; it is negative behind the eye
    // and serves as the sort key below.
    const float depth = glm::dot(centre - view.eye, view.forward);
    // Tested before the view frustum, because an object off screen can still throw its shadow into
    // view.
    if (view.shadowVolume && r->castShadows() && view.shadowVolume->Intersects(mn, mx)) {
      if (skinIndex >= 0) {
        out.skinnedCasters.push_back({mesh, -1, nullptr, false, model, depth, skinIndex});
      } else {
        // With submesh and material fixed, the renderers of one mesh share a single batch whatever
        // their materials. These batches are not sorted, so the distance is 0.
        casters.Add(mesh, -1, nullptr, false, model, 0);
      }
    }
    if (!view.frustum.Intersects(mn, mx)) {
      ++out.culled;
      continue;
    }
    ++out.drawn;
    // Casting is checked first, so a renderer that both casts and receives is never listed as
    // ground and cannot catch its own blob.
    if (view.blobShadows && r->castShadows()) {
      // A skinned caster by its posed mesh, not the grown box that keeps it from being culled.
      Bounds b{mn, mx};
      if (skinIndex >= 0 && !out.skins[skinIndex].empty()) {
        TransformBounds(out.skins[skinIndex][0], mesh->boundsMin, mesh->boundsMax, b.min, b.max);
      }
      out.blobCasters.push_back(b);
    } else if (view.blobShadows && r->receiveShadows()) {
      out.grounds.push_back({mn, mx});
    }
    for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
      if (mesh->subMeshes[s].indexCount == 0) continue;
      const Material& material = r->MaterialFor(s);
      // The draw holds a plain pointer to the material, which must therefore outlive the use of
      // the list.
      const SingleDraw draw{
          mesh, static_cast<int>(s), &material, r->receiveShadows(), model, depth, skinIndex};
      // Transparency is decided before skinning, and such draws stay single: an instanced batch
      // could not be interleaved with others by depth.
      if (material.transparent) {
        out.transparent.push_back(draw);
      } else if (skinIndex >= 0) {
        out.skinnedOpaque.push_back(draw);
      } else {
        opaque.Add(mesh, static_cast<int>(s), &material, r->receiveShadows(), model, depth);
      }
    }
  }
  // Front to back, batches and the instances inside them: hidden pixels fail the depth test
  // before they are shaded.
  std::sort(out.opaque.begin(), out.opaque.end(),
            [](const InstanceBatch& a, const InstanceBatch& b) { return a.nearest < b.nearest; });
  // Sorts indices rather than the matrices themselves, then copies the matrices once in that
  // order. Only instances is reordered; depths keeps its insertion order, so the two no longer
  // correspond afterwards.
  std::vector<size_t> order;
  std::vector<Mat4> sorted;
  for (InstanceBatch& b : out.opaque) {
    if (b.instances.size() < 2) continue;
    order.resize(b.instances.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&b](size_t x, size_t y) { return b.depths[x] < b.depths[y]; });
    sorted.clear();
    for (size_t i : order) sorted.push_back(b.instances[i]);
    b.instances.swap(sorted);
  }
  // Far to near, so nearer surfaces blend over what lies behind them. Submeshes of one renderer
  // have equal depth, and the stable sort keeps them in mesh order from frame to frame.
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const SingleDraw& a, const SingleDraw& b) { return a.depth > b.depth; });
}

}  // namespace engine
