/*
 * Assembles the JSON pieces that templates are made of. Object or Nested starts a node, and
 * AddComponent and AddChild then hang colliders, meshes and further nodes on it. Members keep
 * their insertion order, so the order of calls decides how a template reads. Many default values
 * are left out to keep the output short.
 */
#include "scene.h"

#include <cstdio>

namespace courses {

J Object(const std::string& name, V position, V rotation) {
  J o = J::object();
  o["name"] = name;
  J t = J::object();
  // The test sees the unrounded value: an x of 0.0004 still writes a position, as [0, 0, 0].
  if (position.x != 0 || position.y != 0 || position.z != 0) {
    t["position"] = V3(position.x, position.y, position.z);
  }
  if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
    t["rotation"] = V3(rotation.x, rotation.y, rotation.z);
  }
  if (!t.empty()) o["transform"] = t;
  return o;
}

void AddComponent(J& object, J component) {
  if (!object.contains("components")) object["components"] = J::array();
  object["components"].push_back(std::move(component));
}

void AddChild(J& object, J child) {
  if (!object.contains("children")) object["children"] = J::array();
  object["children"].push_back(std::move(child));
}

// Puts the template path first, then copies in the name and any transform that Object produces.
J Nested(const std::string& templatePath, const std::string& name, V position, V rotation) {
  J o = J::object();
  o["template"] = templatePath;
  J named = Object(name, position, rotation);
  for (auto& [key, value] : named.items()) o[key] = value;
  return o;
}

J BoxCollider(V size, bool trigger, V center) {
  J c = {{"type", "BoxCollider"}, {"size", V3(size.x, size.y, size.z)}};
  if (center.x != 0 || center.y != 0 || center.z != 0)
    c["center"] = V3(center.x, center.y, center.z);
  if (trigger) c["isTrigger"] = true;
  return c;
}

J SphereCollider(double radius, bool trigger, V center) {
  J c = {{"type", "SphereCollider"}, {"radius", R(radius)}};
  if (center.x != 0 || center.y != 0 || center.z != 0)
    c["center"] = V3(center.x, center.y, center.z);
  if (trigger) c["isTrigger"] = true;
  return c;
}

namespace {

J Mesh(const char* primitive, const std::string& material, bool castShadows) {
  J m = {{"type", "MeshRenderer"}, {"primitive", primitive}};
  m["materials"] = J::array({material});
  // Shadows are mentioned only when switched off.
  if (!castShadows) m["castShadows"] = false;
  return m;
}

}  // namespace

J BoxMesh(V size, const std::string& material, bool castShadows) {
  J m = Mesh("box", material, castShadows);
  m["size"] = V3(size.x, size.y, size.z);
  return m;
}

J CylinderMesh(double radius, double height, const std::string& material, bool castShadows) {
  J m = Mesh("cylinder", material, castShadows);
  m["radius"] = R(radius);
  m["height"] = R(height);
  return m;
}

J SphereMesh(double radius, const std::string& material, bool castShadows) {
  J m = Mesh("sphere", material, castShadows);
  m["radius"] = R(radius);
  return m;
}

J CapsuleMesh(double radius, double height, const std::string& material) {
  J m = Mesh("capsule", material, true);
  m["radius"] = R(radius);
  m["height"] = R(height);
  return m;
}

J PlaneMesh(double sizeX, double sizeZ, const std::string& material) {
  J m = Mesh("plane", material, false);
  // A plane has no thickness, so y is a constant 1.
  m["size"] = V3(sizeX, 1, sizeZ);
  return m;
}

// A new prefix starts at 0 and is incremented before use, so its first number is 1. The digits are
// a minimum width: with 2, the third "Floor" is "Floor_03" and the hundredth "Floor_100". Calls
// with different widths share one count per prefix.
std::string Names::Next(const std::string& prefix, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, ++counts_[prefix]);
  return prefix + "_" + buffer;
}

}  // namespace courses
