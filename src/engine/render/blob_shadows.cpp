#include "engine/render/blob_shadows.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kLift = 0.02f;        // above the ground: no fight with its depth
constexpr float kSinkAllowed = 0.3f;  // a caster may stand this far into its ground
constexpr float kFadeHeight = 3;      // metres above the ground where a blob has faded out

// Top of the highest ground under (x, z) at or below `bottom`; false when there is none.
bool GroundUnder(const std::vector<Bounds>& grounds, float x, float z, float bottom, float& top) {
  bool found = false;
  for (const Bounds& g : grounds) {
    if (x < g.min.x || x > g.max.x || z < g.min.z || z > g.max.z) continue;
    if (g.max.y > bottom + kSinkAllowed) continue;
    if (!found || g.max.y > top) top = g.max.y;
    found = true;
  }
  return found;
}

}  // namespace

void PlaceBlobShadows(const std::vector<Bounds>& casters, const std::vector<Bounds>& grounds,
                      const Vec3& towardsLight, float strength, std::vector<BlobShadow>& out) {
  out.clear();
  if (strength <= 0 || towardsLight.y <= 0.05f) return;
  for (const Bounds& c : casters) {
    const Vec3 size = c.max - c.min;
    if (std::max(size.x, size.z) > kMaxBlobCaster) continue;
    const Vec3 centre = (c.min + c.max) * 0.5f;
    float ground = 0;
    if (!GroundUnder(grounds, centre.x, centre.z, c.min.y, ground)) continue;
    const float height = std::max(c.min.y - ground, 0.0f);
    const float fade = 1 - std::min(height / kFadeHeight, 1.0f);
    if (fade <= 0) continue;
    // The shadow falls away from the light: its centre where the light through the caster's
    // middle meets the ground.
    const float drop = centre.y - ground;
    const Vec2 shift = Vec2(-towardsLight.x, -towardsLight.z) * (drop / towardsLight.y);
    BlobShadow b;
    b.centre = Vec3(centre.x + shift.x, ground + kLift, centre.z + shift.y);
    b.radius = Vec2(size.x, size.z) * 0.5f + Vec2(std::min(size.y, 2.0f) * 0.15f);
    b.alpha = strength * 0.7f * fade;
    out.push_back(b);
  }
}

}  // namespace engine
