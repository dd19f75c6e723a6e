#pragma once
// The cheap shadow of the lower quality steps: a soft dark ellipse on the ground under each
// shadow caster the camera sees (racers, obstacles, coins), instead of a shadow map that every
// lit pixel would look up. The ground is the highest surface that takes shadows but casts none
// (floors, course plates) under the caster's centre; a caster off every ground, or larger than a
// blob can stand for (walls), casts none. No GL here.
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
};

struct BlobShadow {
  Vec3 centre{0};  // on the ground, lifted off it a little
  Vec2 radius{0};  // along world X and Z
  float alpha = 0;
};

// Largest footprint edge (metres) a blob stands for.
inline constexpr float kMaxBlobCaster = 4;

// `towardsLight`: unit vector to the light; `strength`: the light's shadow strength.
void PlaceBlobShadows(const std::vector<Bounds>& casters, const std::vector<Bounds>& grounds,
                      const Vec3& towardsLight, float strength, std::vector<BlobShadow>& out);

}  // namespace engine
