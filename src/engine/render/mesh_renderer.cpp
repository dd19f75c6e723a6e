/*
 * Holds what a renderer draws: a mesh from a model or a primitive, plus a material list, filled
 * from JSON by Configure or through the setters. A skinned renderer runs the base Configure first,
 * then copies joint paths and inverse bind matrices from the model's skin. Its bones are searched
 * for on the first bones() call and kept as handles, which ComputeSkinMatrices resolves again on
 * each call to build one matrix per joint.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"
#include "engine/render/model.h"

namespace engine {
namespace {

std::shared_ptr<Material> MaterialByPath(World& world, const std::string& path) {
  // An empty entry (a glTF primitive without a material) is the plain white one.
  return path.empty() ? DefaultMaterial() : LoadMaterial(world, path);
}

// A value that is not a string, or names no shape, returns false and leaves out unchanged.
bool ParseShape(const nlohmann::json& value, PrimitiveShape& out) {
  const auto shape =
      value.is_string() ? ParsePrimitiveShape(value.get<std::string>()) : std::nullopt;
  if (shape) out = *shape;
  return shape.has_value();
}

}  // namespace

MeshRenderer::MeshRenderer() = default;

void MeshRenderer::Awake() {
  ListInWorld(typeid(MeshRenderer));
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::CollectAll(const World& world, std::vector<MeshRenderer*>& out) {
  // Skinned renderers are in this list too, since they inherit Awake and with it the MeshRenderer
  // key.
  for (Component* c : Listed(world, typeid(MeshRenderer)))
    out.push_back(static_cast<MeshRenderer*>(c));
}

void MeshRenderer::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  World& world = gameObject().world();
  read.Read("castShadows", castShadows_);
  read.Read("receiveShadows", receiveShadows_);
  // An entry that is no path draws its sub-mesh magenta, as a missing material does.
  const auto materials = [&world](const nlohmann::json& list, auto& out) {
    if (!list.is_array()) return false;
    out.clear();
    for (const auto& entry : list) {
      out.push_back(entry.is_string() ? MaterialByPath(world, entry.get<std::string>())
                                      : FallbackMaterial());
    }
    return true;
  };
  read.Read("materials", materials_, materials, "a list of material paths");
  // "mesh" wins over "primitive": once the key is present the function returns, even when its
  // value could not be read, and the primitive fields are ignored.
  if (read.Find("mesh")) {
    std::string mesh;
    if (read.Read("mesh", mesh)) mesh_ = LoadModelMesh(world, mesh);
    return;
  }
  PrimitiveParams p;
  if (!read.Read("primitive", p.shape, ParseShape, "box, sphere, capsule, cylinder, plane or quad"))
    return;
  read.Read("size", p.size, AtLeast(0));
  read.Read("radius", p.radius, AtLeast(0));
  read.Read("height", p.height, AtLeast(0));
  mesh_ = MakePrimitive(world, p);
}

void MeshRenderer::SetPrimitive(const PrimitiveParams& params) {
  mesh_ = MakePrimitive(gameObject().world(), params);
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
}

void MeshRenderer::SetMaterials(const std::vector<std::string>& paths) {
  materials_.clear();
  for (const std::string& path : paths)
    materials_.push_back(MaterialByPath(gameObject().world(), path));
}

void MeshRenderer::SetMaterial(size_t index, std::shared_ptr<Material> material) {
  // Setting index 3 on a list of one grows it to four: entries 1 and 2 become plain white and
  // entry 3 takes the new material. A null material is stored as the magenta one.
  if (index >= materials_.size()) materials_.resize(index + 1, DefaultMaterial());
  materials_[index] = material ? std::move(material) : FallbackMaterial();
}

void MeshRenderer::SetMaterial(size_t index, const std::string& path) {
  SetMaterial(index, MaterialByPath(gameObject().world(), path));
}

const Material& MeshRenderer::MaterialFor(size_t index) const {
  if (materials_.empty()) return *DefaultMaterial();
  // With two materials, sub-mesh 5 gets entry min(5, 1) = 1. The empty list has returned above, so
  // size() - 1 cannot wrap around.
  const auto& m = materials_[std::min(index, materials_.size() - 1)];
  return m ? *m : *FallbackMaterial();
}

void SkinnedMeshRenderer::Configure(const nlohmann::json& settings) {
  MeshRenderer::Configure(settings);
  const SettingsReader read(settings);
  int skinIndex = -1;
  read.Read("modelRootUp", modelRootUp_, AtLeast(0));
  read.Read("skin", skinIndex, AtLeast(0));
  const nlohmann::json* mesh = read.Find("mesh");
  if (skinIndex < 0 || !mesh || !mesh->is_string()) return;  // a wrong mesh is said once above
  const std::string ref = mesh->get<std::string>();
  // Without a '#', find gives npos and substr keeps the whole reference as the model path.
  auto model = LoadModel(gameObject().world(), ref.substr(0, ref.find('#')));
  const size_t index = static_cast<size_t>(skinIndex);
  if (!model || index >= model->skins.size()) {
    Log::Error("SkinnedMeshRenderer \"" + ref + "\": no skin " + std::to_string(index));
    return;
  }
  jointPaths_ = model->skins[index].jointPaths;
  inverseBind_ = model->skins[index].inverseBindMatrices;
  // Puts the search off until bones() is next called, and makes it replace bones set earlier
  // through SetBones.
  resolved_ = false;
}

void SkinnedMeshRenderer::ResolveBones() {
  resolved_ = true;
  SceneObject* root = &gameObject();
  // Stops early at the topmost object: with modelRootUp_ 3 and a single parent, that parent is the
  // root.
  for (int i = 0; i < modelRootUp_ && root->parent(); ++i) root = root->parent();
  std::vector<SceneObject*> bones;
  // A joint without a path still takes a slot, because bone i is paired with inverseBind_[i] by
  // position.
  for (const std::string& path : jointPaths_)
    bones.push_back(path.empty() ? nullptr : root->Find(path));
  SetBones(bones);
}

void SkinnedMeshRenderer::SetBones(const std::vector<SceneObject*>& bones) {
  resolved_ = true;
  boneHandles_.clear();
  for (SceneObject* bone : bones) boneHandles_.push_back(bone ? bone->handle() : ObjectHandle{});
}

// The list is rebuilt from the handles on each call, so the returned reference shows the newest
// state and its contents change with the next call.
const std::vector<SceneObject*>& SkinnedMeshRenderer::bones() {
  if (!resolved_) ResolveBones();
  bones_.clear();
  for (const ObjectHandle& h : boneHandles_)
    bones_.push_back(h ? Resolve(gameObject().world(), h) : nullptr);
  return bones_;
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Mat4>& out) {
  const auto& list = bones();
  out.resize(list.size());
  const Mat4 own = gameObject().transform().localToWorldMatrix();
  for (size_t i = 0; i < list.size(); ++i) {
    const Mat4 bind = i < inverseBind_.size() ? inverseBind_[i] : Mat4(1);
    // The bind matrix applies first, taking a vertex into joint space, then the bone moves it into
    // the world. For a joint bound at height 2 and now at 3, unrotated, a vertex at 2.5 becomes
    // 0.5 and then 3.5. A null bone uses the renderer's own matrix without bind, so its vertices
    // keep their modelled place on the object.
    out[i] = list[i] ? list[i]->transform().localToWorldMatrix() * bind : own;
  }
}

}  // namespace engine
