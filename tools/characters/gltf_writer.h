#pragma once
// Writes the character tool's models as binary glTF 2.0 with tinygltf: flat-shaded meshes with
// one material per primitive, optionally skinned to a bone tree (one bone per corner).
#include <string>
#include <vector>

#include "mesh_builder.h"

namespace characters {

struct MaterialDesc {
  std::string name;
  std::array<float, 4> color{1, 1, 1, 1};
  std::array<float, 3> emission{0, 0, 0};
};

struct BoneDesc {
  std::string name;
  int parent = -1;    // index into the bone list, -1 for the top bone
  V3 position;        // rest position in model space
  bool joint = true;  // false: a plain node (an attachment point)
};

struct MeshNodeDesc {
  std::string name;  // a top-level node of the scene
  MeshBuilder mesh;
};

struct ModelDesc {
  std::vector<MaterialDesc> materials;
  std::vector<BoneDesc> bones;  // empty: no skin
  std::string skeletonRoot = "Armature";
  std::vector<MeshNodeDesc> meshes;
};

// False (with a message on stderr) when the file cannot be written.
bool WriteGlb(const ModelDesc& model, const std::string& path);

}  // namespace characters
