#pragma once
// A glTF 2.0 model (.glb or .gltf) loaded once per resource path: its meshes, materials,
// textures, skins and animation clips, and the object template its node tree instantiates as.
//
// Instantiating "Model/Foo" builds a root object named after the file ("Foo") whose children are
// the scene's top-level nodes, node names kept. A node with a mesh gets a "MeshRenderer" (or a
// "SkinnedMeshRenderer" when skinned) naming "Model/Foo#<mesh name>" and the materials
// "Model/Foo#<material name>"; joints are ordinary scene objects.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class World;

// Joints a skinned mesh may have for the renderer (uniform space on GL ES 3.0 phones).
inline constexpr int kMaxSkinJoints = 48;

// Joints of a skinned mesh: paths relative to the model's root object, and the matrices taking
// the mesh from its bind pose into each joint's space.
struct Skin {
  std::vector<std::string> jointPaths;
  std::vector<Mat4> inverseBindMatrices;
};

// A keyframed track of the model's animation, on a node by path relative to the model's root.
struct ModelClipChannel {
  enum class Property { Position, Rotation, Scale };
  enum class Interpolation { Step, Linear };
  std::string targetPath;
  Property property = Property::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;  // seconds, ascending
  std::vector<Vec4> values;  // xyz for position and scale; rotation as quaternion x, y, z, w
};

struct ModelClip {
  std::string name;
  float duration = 0;  // seconds: the last key of any channel
  std::vector<ModelClipChannel> channels;
};

struct Model {
  std::string path;
  std::string rootName;                       // the file's name, given to the instance root
  std::vector<std::shared_ptr<Mesh>> meshes;  // one per glTF mesh, a sub-mesh per primitive
  // Per mesh, the material index of each sub-mesh (-1: the default material).
  std::vector<std::vector<int>> meshMaterials;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::string> materialNames;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<Skin> skins;
  std::vector<ModelClip> clips;
  nlohmann::json templateRoot;  // the object tree, in template form

  std::shared_ptr<const Mesh> FindMesh(std::string_view name) const;
  const ModelClip* FindClip(std::string_view name) const;
};

// A model by resource path, loaded once per World (its assets) and shared; null after one error
// line naming the path when it is missing or malformed. The path may end in ".glb" or ".gltf" or
// name neither. Its materials answer LoadMaterial("<model path>#<material name>") in that World.
std::shared_ptr<const Model> LoadModel(World& world, std::string_view path);
// Parses a model from the bytes of a .glb or .gltf file (external buffers and images of a
// .gltf are read next to `file`).
std::shared_ptr<Model> ParseModel(const std::string& bytes, std::string_view path,
                                  const std::string& file);
// A mesh by "<model path>#<mesh name>"; null (one error line) when either is missing.
std::shared_ptr<const Mesh> LoadModelMesh(World& world, std::string_view reference);
// An animation clip by "<model path>#<clip name>"; null when either is missing.
const ModelClip* FindModelClip(World& world, std::string_view reference);

// Registers the glTF importer with the template loader.
void RegisterModelImporter();
// Makes the file's animations the animator's "<model path>#<clip name>" clips.
void RegisterModelClipLoader();

}  // namespace engine
