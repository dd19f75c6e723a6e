#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/physics/bullet_bridge.h"

namespace engine {
namespace {

// Corner i of the unit box: bit 0 is x, bit 1 y, bit 2 z.
constexpr int kFaces[6][4] = {
    {2, 6, 7, 3},  // +Y
    {0, 1, 5, 4},  // -Y
    {1, 3, 7, 5},  // +X
    {0, 4, 6, 2},  // -X
    {4, 5, 7, 6},  // +Z
    {0, 2, 3, 1},  // -Z
};

}  // namespace

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  MarkShapeChanged();
}

void BoxCollider::AppendBoxTriangles(const Vec3& center, const Vec3& size, std::vector<Vec3>& out) {
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[i] = center + sign * size;
  }
  for (const auto& face : kFaces) {
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(corners[face[k]]);
  }
}

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
  const size_t first = out.size();
  AppendBoxTriangles(center(), size_, out);
  const Transform& t = gameObject().transform();
  for (size_t i = first; i < out.size(); ++i) out[i] = t.TransformPoint(out[i]);
}

void BoxCollider::Configure(const nlohmann::json& settings) {
  Collider::Configure(settings);
  SettingsReader(settings).Read("size", size_, AtLeast(0));
}

ColliderShape BoxCollider::BuildShape(const Vec3& scale) const {
  const Vec3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vec3(0.001f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps its margin inside the box: thin boxes need a thinner one.
  box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  ColliderShape shape;
  shape.shape = std::move(box);
  return shape;
}

}  // namespace engine
