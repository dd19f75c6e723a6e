#pragma once
// A box around the collider's center. Template settings: "size": [1, 1, 1] (local units), and
// those of every collider.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

  void AppendWorldTriangles(std::vector<Vec3>& out) const override;
  void Configure(const nlohmann::json& settings) override;

  // The twelve triangles of an axis-aligned box (outward, counter-clockwise), in box space.
  static void AppendBoxTriangles(const Vec3& center, const Vec3& size, std::vector<Vec3>& out);

 protected:
  ColliderShape BuildShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1};
};

}  // namespace engine
