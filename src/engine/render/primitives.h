#pragma once
// Built-in meshes for templates that need no model file: box, sphere, capsule, cylinder, plane
// and quad, centred on the object's origin. Capsules and cylinders stand along Y; the plane lies
// in XZ facing up; the quad stands in XY facing -Z (towards a camera looking along +Z).
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

class World;

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name);
const char* ToString(PrimitiveShape shape);

struct PrimitiveParams {
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1, 1, 1};   // box: edges; plane: x and z; quad: x and y
  float radius = 0.5f;  // sphere, capsule, cylinder
  float height = 2.0f;  // capsule (end to end), cylinder
};

// Shared: equal parameters give the same mesh.
// Built once per World (its assets) for each shape and size, and shared.
std::shared_ptr<const Mesh> MakePrimitive(World& world, const PrimitiveParams& params);

}  // namespace engine
