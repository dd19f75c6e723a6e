/*
 * Turns a ModelDesc into a tinygltf model and saves it as one binary file. WriteGlb creates the
 * single buffer, then adds materials, the skeleton if there are bones, and the meshes; vertex data
 * and matrices go through AddView and AddAccessor, which append and return an index for the caller
 * to store. The order matters: material indices in the meshes refer to the list as written, and
 * skinned meshes point at skin 0, which the skeleton step creates. The node numbers to show at top
 * level collect in sceneNodes along the way.
 */
#include "gltf_writer.h"

#include <tiny_gltf.h>

#include <cstring>
#include <iostream>

namespace characters {
namespace {

// Appends raw bytes to the one buffer and makes a view of them.
int AddView(tinygltf::Model& m, const void* data, size_t bytes, int target) {
  // glTF wants data aligned to its component size. The components here are 2 or 4 bytes, so
  // padding to a multiple of 4 suits both: after 10 bytes the next view starts at 12. The offset
  // has to be read after the padding.
  std::vector<unsigned char>& buffer = m.buffers[0].data;
  while (buffer.size() % 4) buffer.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  // Zero means no target, as for the inverse bind matrices, which are not vertex data.
  if (target) view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), p, p + bytes);
  m.bufferViews.push_back(view);
  return static_cast<int>(m.bufferViews.size()) - 1;
}

int AddAccessor(tinygltf::Model& m, int view, int componentType, size_t count, int type) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.count = count;
  a.type = type;
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size()) - 1;
}

// Flattens the vectors to tightly packed floats and stores them as one accessor. Bounds are asked
// for with positions, because glTF requires min and max on the POSITION attribute.
int AddVec3s(tinygltf::Model& m, const std::vector<V3>& values, bool bounds) {
  std::vector<float> flat;
  for (const V3& v : values) flat.insert(flat.end(), {v.x, v.y, v.z});
  const int view =
      AddView(m, flat.data(), flat.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
  const int acc =
      AddAccessor(m, view, TINYGLTF_COMPONENT_TYPE_FLOAT, values.size(), TINYGLTF_TYPE_VEC3);
  if (bounds && !values.empty()) {
    // Starts from the first value rather than zero, so a mesh lying wholly to one side of the
    // origin still gets tight bounds.
    V3 lo = values[0], hi = values[0];
    for (const V3& v : values) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    m.accessors[acc].minValues = {lo.x, lo.y, lo.z};
    m.accessors[acc].maxValues = {hi.x, hi.y, hi.z};
  }
  return acc;
}

// Keeps the order of the description, since primitives refer to materials by index.
void AddMaterials(tinygltf::Model& m, const ModelDesc& desc) {
  for (const MaterialDesc& md : desc.materials) {
    tinygltf::Material mat;
    mat.name = md.name;
    mat.pbrMetallicRoughness.baseColorFactor = {md.color[0], md.color[1], md.color[2], md.color[3]};
    // glTF's default is fully metallic, so zero must be written out for a plain painted look.
    mat.pbrMetallicRoughness.metallicFactor = 0;
    mat.pbrMetallicRoughness.roughnessFactor = 0.8;
    if (md.emission != std::array<float, 3>{0, 0, 0}) {
      mat.emissiveFactor = {md.emission[0], md.emission[1], md.emission[2]};
    }
    m.materials.push_back(mat);
  }
}

// The bone nodes (after the skeleton root node) and the skin over the jointed ones.
void AddSkeleton(tinygltf::Model& m, const ModelDesc& desc, std::vector<int>& sceneNodes) {
  const int rootNode = static_cast<int>(m.nodes.size());
  tinygltf::Node root;
  root.name = desc.skeletonRoot;
  m.nodes.push_back(root);
  sceneNodes.push_back(rootNode);
  // Bone i becomes node first + i. The child links and the skin's joint list both use this offset,
  // so no other node may be added between the bones.
  const int first = static_cast<int>(m.nodes.size());
  for (const BoneDesc& b : desc.bones) {
    tinygltf::Node n;
    n.name = b.name;
    const V3 parent = b.parent >= 0 ? desc.bones[static_cast<size_t>(b.parent)].position : V3{};
    // Node translations are relative to the parent, while rest positions are in model space.
    // LowerArm_L at (0.25, 0.85, 0) under UpperArm_L at (0.19, 1.04, 0) gets (0.06, -0.19, 0).
    // Plain subtraction is enough because the rest pose has no rotations.
    const V3 local = b.position - parent;
    n.translation = {local.x, local.y, local.z};
    m.nodes.push_back(n);
  }
  // A second pass over the bones, so a parent may stand after its child in the list. Bones without
  // a parent hang from the skeleton root node.
  for (size_t i = 0; i < desc.bones.size(); ++i) {
    const int parent = desc.bones[i].parent;
    tinygltf::Node& p = m.nodes[static_cast<size_t>(parent >= 0 ? first + parent : rootNode)];
    p.children.push_back(first + static_cast<int>(i));
  }
  tinygltf::Skin skin;
  skin.name = "Skin";
  // Names bone 0 as the skeleton's root, so the bone list must begin with the top bone.
  skin.skeleton = first;
  std::vector<float> inverseBind;
  for (size_t i = 0; i < desc.bones.size(); ++i) {
    if (!desc.bones[i].joint) continue;
    skin.joints.push_back(first + static_cast<int>(i));
    const V3 p = desc.bones[i].position;
    // Column-major, so the translation sits in the last four numbers. With no rest rotation, the
    // inverse bind is just a move by minus the bone's position.
    const float mat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1};
    inverseBind.insert(inverseBind.end(), mat, mat + 16);
  }
  const int view = AddView(m, inverseBind.data(), inverseBind.size() * sizeof(float), 0);
  skin.inverseBindMatrices =
      AddAccessor(m, view, TINYGLTF_COMPONENT_TYPE_FLOAT, skin.joints.size(), TINYGLTF_TYPE_MAT4);
  m.skins.push_back(skin);
}

// Joint numbers of the skin for bone indices (plain nodes map to their nearest jointed parent).
std::vector<uint16_t> SkinJointOfBone(const ModelDesc& desc) {
  // First pass numbers the jointed bones without gaps, in the same order as the skin's joint list;
  // the two must agree. In the body, MaskNode_Neck at index 4 is skipped, so UpperArm_L at index 5
  // becomes joint 4.
  std::vector<int> skinIndex(desc.bones.size(), -1);
  int next = 0;
  for (size_t i = 0; i < desc.bones.size(); ++i) {
    if (desc.bones[i].joint) skinIndex[i] = next++;
  }
  std::vector<uint16_t> out(desc.bones.size(), 0);
  for (size_t i = 0; i < desc.bones.size(); ++i) {
    int b = static_cast<int>(i);
    // Climbs until a jointed bone is found, so MaskNode_Neck resolves to Neck, joint 3. With no
    // jointed ancestor the result is joint 0.
    while (b >= 0 && skinIndex[static_cast<size_t>(b)] < 0)
      b = desc.bones[static_cast<size_t>(b)].parent;
    out[i] = static_cast<uint16_t>(b >= 0 ? skinIndex[static_cast<size_t>(b)] : 0);
  }
  return out;
}

void AddMesh(tinygltf::Model& m, const ModelDesc& desc, const MeshNodeDesc& node,
             std::vector<int>& sceneNodes) {
  const bool skinned = !desc.bones.empty();
  const std::vector<uint16_t> jointOfBone =
      skinned ? SkinJointOfBone(desc) : std::vector<uint16_t>{};
  tinygltf::Mesh mesh;
  mesh.name = node.name;
  // No index buffer is written: the corners are drawn in order, three to a triangle.
  for (const Primitive& p : node.mesh.primitives()) {
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.material = p.material;
    prim.attributes["POSITION"] = AddVec3s(m, p.positions, true);
    prim.attributes["NORMAL"] = AddVec3s(m, p.normals, false);
    if (skinned) {
      std::vector<uint16_t> joints;
      std::vector<float> weights;
      for (uint16_t bone : p.joints) {
        // glTF stores four joints and four weights per corner. One bone carries the full weight,
        // and the three unused slots stay zero.
        joints.insert(joints.end(), {jointOfBone[bone], 0, 0, 0});
        weights.insert(weights.end(), {1, 0, 0, 0});
      }
      int view = AddView(m, joints.data(), joints.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["JOINTS_0"] = AddAccessor(m, view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                                p.joints.size(), TINYGLTF_TYPE_VEC4);
      view = AddView(m, weights.data(), weights.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["WEIGHTS_0"] =
          AddAccessor(m, view, TINYGLTF_COMPONENT_TYPE_FLOAT, p.joints.size(), TINYGLTF_TYPE_VEC4);
    }
    mesh.primitives.push_back(prim);
  }
  m.meshes.push_back(mesh);
  tinygltf::Node n;
  n.name = node.name;
  n.mesh = static_cast<int>(m.meshes.size()) - 1;
  if (skinned) n.skin = 0;
  m.nodes.push_back(n);
  sceneNodes.push_back(static_cast<int>(m.nodes.size()) - 1);
}

}  // namespace

bool WriteGlb(const ModelDesc& desc, const std::string& path) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "SlideRun character tool";
  // AddView appends to buffer 0, so it must exist before any data is added.
  m.buffers.resize(1);
  AddMaterials(m, desc);
  std::vector<int> sceneNodes;
  if (!desc.bones.empty()) AddSkeleton(m, desc, sceneNodes);
  for (const MeshNodeDesc& node : desc.meshes) AddMesh(m, desc, node, sceneNodes);
  tinygltf::Scene scene;
  scene.name = "Scene";
  scene.nodes = sceneNodes;
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  tinygltf::TinyGLTF writer;
  // The flags embed images and buffers, turn pretty printing off and choose the binary format.
  if (!writer.WriteGltfSceneToFile(&m, path, true, true, false, true)) {
    std::cerr << "cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace characters
