#pragma once
// "MeshRenderer": draws a mesh with a list of materials, one per sub-mesh.
//   {"primitive": "box|sphere|capsule|cylinder|plane|quad", "size": [x, y, z], "radius": r,
//    "height": h}  or  {"mesh": "<glTF resource path>#<mesh name>"},
//   plus "materials": ["Material/..."], "castShadows": true, "receiveShadows": true.
// A missing mesh draws nothing; a missing material draws magenta (both after one error line).
// Sub-meshes beyond the material list reuse its last material.
//
// "SkinnedMeshRenderer": the same for a skinned glTF mesh, with "skin" (the model's skin index)
// and "modelRootUp" (how many parents up the model's root object is); the bones are the scene
// objects at the skin's joint paths below that root, found when first drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace engine {

class World;
struct Skin;

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;
  void Awake() override;
  void Configure(const nlohmann::json& settings) override;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  void SetPrimitive(const PrimitiveParams& params);  // built once per World

  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  // By resource paths (LoadMaterial).
  void SetMaterials(const std::vector<std::string>& paths);
  // Grows the list when `index` is past its end.
  void SetMaterial(size_t index, std::shared_ptr<Material> material);
  void SetMaterial(size_t index, const std::string& path);
  // The material of sub-mesh `index`: the list's entry, its last, or the default white.
  const Material& MaterialFor(size_t index) const;

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }
  bool receiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

  // Every renderer of `world` that has woken (active or not).
  static void CollectAll(const World& world, std::vector<MeshRenderer*>& out);

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  void Configure(const nlohmann::json& settings) override;

  // Bones in the skin's joint order; a joint whose object is gone or was never found is null.
  const std::vector<SceneObject*>& bones();
  void SetBones(const std::vector<SceneObject*>& bones);
  // The joint-space matrices of the bind pose, one per bone.
  const std::vector<Mat4>& inverseBindMatrices() const { return inverseBind_; }
  void SetInverseBindMatrices(std::vector<Mat4> matrices) { inverseBind_ = std::move(matrices); }
  // Bone matrices for drawing: bone world matrix times inverse bind, per joint (identity-free
  // joints fall back to the renderer's own world matrix).
  void ComputeSkinMatrices(std::vector<Mat4>& out);

 private:
  void ResolveBones();
  std::vector<std::string> jointPaths_;
  int modelRootUp_ = 0;
  bool resolved_ = true;
  std::vector<ObjectHandle> boneHandles_;
  std::vector<SceneObject*> bones_;
  std::vector<Mat4> inverseBind_;
};

}  // namespace engine
