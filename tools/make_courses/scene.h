#pragma once
// Building blocks of object templates: objects, colliders, primitive meshes, and the names that
// the game recognises course parts by.
#include <map>
#include <string>

#include "json_out.h"

namespace courses {

struct V {
  double x = 0, y = 0, z = 0;
};

inline V operator+(V a, V b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// An object with a name, a placement, components and children (empty parts left out).
J Object(const std::string& name, V position = {}, V rotation = {});
void AddComponent(J& object, J component);
void AddChild(J& object, J child);
// A nested template in place of an object.
J Nested(const std::string& templatePath, const std::string& name, V position, V rotation = {});

J BoxCollider(V size, bool trigger = false, V center = {});
J SphereCollider(double radius, bool trigger = false, V center = {});
// "box" with a size, "cylinder"/"capsule" with radius and height, "sphere" with a radius,
// "plane" with a size (x and z).
J BoxMesh(V size, const std::string& material, bool castShadows = true);
J CylinderMesh(double radius, double height, const std::string& material, bool castShadows = true);
J SphereMesh(double radius, const std::string& material, bool castShadows = true);
J CapsuleMesh(double radius, double height, const std::string& material);
J PlaneMesh(double sizeX, double sizeZ, const std::string& material);

// Numbered names, counted per prefix: "Floor_01", "Floor_02", ...
class Names {
 public:
  std::string Next(const std::string& prefix, int digits = 2);

 private:
  std::map<std::string, int> counts_;
};

}  // namespace courses
