// The glTF importer: tinygltf parses, this file turns the result into meshes, materials,
// textures, skins, clips and an object template.
#include "engine/render/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>

#include "engine/core/asset_caches.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "engine/render/gltf_files.h"
#include "engine/render/gltf_scan.h"

namespace engine {
namespace {

// Top-level nodes have depth 1, and BuildNodeJson follows no child from a node at depth 64. This
// bounds its recursion however deeply the file nests its nodes.
constexpr int kMaxNodeDepth = 64;

// glTF is right-handed, the game's axes are left-handed: models come in mirrored across X (as a
// modeller's export looks in the tool: its front stays +Z, its left hand stays left).
const Mat4 kMirrorX = glm::scale(Mat4(1), Vec3(-1, 1, 1));
// For positions, normals and translations. Matrices get the same change of axes as kMirrorX * M *
// kMirrorX, so vertices, nodes, skins and clips must all be mirrored or none of them.
Vec3 MirrorX(const Vec3& v) {
  return {-v.x, v.y, v.z};
}
// A mirror across X keeps turns about X and reverses those about Y and Z: 90 degrees about Y
// becomes -90 degrees. The constructor takes w first.
Quat MirrorX(const Quat& q) {
  return Quat(q.w, q.x, -q.y, -q.z);
}

void ModelError(std::string_view path, const std::string& what) {
  Log::Error("Model \"" + std::string(path) + "\": " + what);
}

// Elements one accessor may hold: far above any model of the game, far below what a hostile
// count could make the importer allocate.
constexpr size_t kMaxAccessorElements = size_t{1} << 24;

// Reads accessors as floats. Every offset, stride and count of the file is checked against its
// buffer without any sum or product that could wrap; the first accessor that does not fit is
// remembered in `fault`, and the model is refused whole.
struct AccessorReader {
  // Held by reference, so the parsed model must outlive the reader.
  const tinygltf::Model& m;
  // Once set it stays set for the whole model. An empty result alone does not tell a missing
  // accessor from a broken one, so callers test this as well.
  std::string fault;

  std::vector<float> operator()(int index, int comps);

 private:
  // Only the first fault is kept, so the logged reason is the original one and not a later
  // failure.
  std::vector<float> Refuse(int index, const std::string& why) {
    if (fault.empty()) fault = "accessor " + std::to_string(index) + " " + why;
    return {};
  }
};

// Reads `comps` numbers per element of an accessor as floats (normalised integers scaled to
// 0..1). Empty when the accessor is missing or of another shape; empty and a fault when it does
// not fit its buffer.
std::vector<float> AccessorReader::operator()(int index, int comps) {
  // A negative index is how an absent attribute or index list arrives here, so it gives an empty
  // result without a fault.
  if (index < 0) return {};
  if (index >= static_cast<int>(m.accessors.size())) return Refuse(index, "does not exist");
  const tinygltf::Accessor& a = m.accessors[index];
  // Another shape, or no buffer view to read from, is not a fault either: the caller gets nothing
  // and falls back to its default.
  if (tinygltf::GetNumComponentsInType(a.type) != comps || a.bufferView < 0) return {};
  if (a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    return Refuse(index, "names a buffer view that does not exist");
  }
  const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
    return Refuse(index, "names a buffer that does not exist");
  }
  const std::vector<unsigned char>& data = m.buffers[view.buffer].data;
  const int componentSize = tinygltf::GetComponentSizeInBytes(a.componentType);
  if (componentSize <= 0) return Refuse(index, "has an unknown component type");
  const size_t elementSize = static_cast<size_t>(componentSize) * comps;
  // A stride of 0 means tightly packed elements: three 4-byte floats give 12.
  const size_t stride = view.byteStride ? view.byteStride : elementSize;
  if (a.count == 0) return {};
  // The offset is tested first, so the subtraction after it cannot go below zero. Adding offset
  // and length instead could wrap and pass.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
    return Refuse(index, "reads a buffer view that runs past its buffer");
  }
  // Besides refusing a late start, this guarantees room >= elementSize, which the subtraction in
  // the count test below relies on.
  if (a.byteOffset > view.byteLength || view.byteLength - a.byteOffset < elementSize) {
    return Refuse(index, "starts past the end of its buffer view (byteOffset " +
                             std::to_string(a.byteOffset) + ")");
  }
  // As elementSize is above zero here, this also keeps the stride from being zero in the division
  // below.
  if (stride < elementSize) return Refuse(index, "has a stride shorter than its elements");
  // The last element must end inside the view: (count - 1) * stride + elementSize <= room.
  const size_t room = view.byteLength - a.byteOffset;
  // With 44 bytes of room, 12-byte elements and a stride of 16, (44 - 12) / 16 = 2, so at most 3
  // elements fit: the last starts at 32 and ends at 44. Being above the cap gives the same
  // message.
  if (a.count > kMaxAccessorElements || a.count - 1 > (room - elementSize) / stride) {
    return Refuse(index, "has " + std::to_string(a.count) + " elements, more than its view holds");
  }
  const size_t start = view.byteOffset + a.byteOffset;
  std::vector<float> out;
  out.reserve(a.count * comps);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    for (int c = 0; c < comps; ++c) {
      // The file promises no alignment for q, so the multi-byte types below are copied out with
      // memcpy and not read through a cast pointer.
      const unsigned char* q = p + static_cast<size_t>(c) * componentSize;
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          std::memcpy(&v, q, 4);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = *q / (a.normalized ? 255.f : 1.f);
          break;
        case TINYGLTF_COMPONENT_TYPE_BYTE:
          // Signed types divide by their largest positive value, so 127 becomes 1 and -127 becomes
          // -1.
          v = static_cast<float>(static_cast<int8_t>(*q)) / (a.normalized ? 127.f : 1.f);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, q, 2);
          v = s / (a.normalized ? 65535.f : 1.f);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          v = s / (a.normalized ? 32767.f : 1.f);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t s;
          std::memcpy(&s, q, 4);
          // A float holds whole numbers exactly up to 2^24, which is also kMaxAccessorElements. An
          // index that passes ConvertMesh's range test is therefore exact; raising the cap would
          // break that.
          v = static_cast<float>(s);
          break;
        }
        // Other component types have a known size but are not converted: empty, without a fault.
        default:
          return {};
      }
      out.push_back(v);
    }
  }
  return out;
}

// Unique names: glTF allows empty and repeated ones; the engine finds things by name.
class NameTable {
 public:
  // "Cube", "Cube" and an empty name at index 2 with kind "mesh" become "Cube", "Cube_1" and
  // "mesh2". Each candidate is checked against the names taken too, so a real "Cube_1" earlier in
  // the file pushes the repeat on to "Cube_2". The index matters only for empty names.
  std::string Take(const std::string& wanted, const char* kind, size_t index) {
    std::string name = wanted.empty() ? kind + std::to_string(index) : wanted;
    if (used_.insert(name).second) return name;
    for (int n = 1;; ++n) {
      std::string candidate = name + "_" + std::to_string(n);
      if (used_.insert(candidate).second) return candidate;
    }
  }

 private:
  std::set<std::string> used_;
};

// Gives null for anything but 8-bit images of 1 to 4 components with enough pixel data. May move
// the pixels out of `image`, so each image can be converted once.
std::shared_ptr<Texture> ConvertImage(tinygltf::Image& image, const std::string& path) {
  const int comps = image.component;
  // The cast comes first so that the product is computed in size_t and cannot overflow int.
  if (image.width <= 0 || image.height <= 0 || comps < 1 || comps > 4 || image.bits != 8 ||
      image.image.size() < static_cast<size_t>(image.width) * image.height * comps) {
    return nullptr;
  }
  // The size must match exactly here because the buffer itself becomes the texture. One with extra
  // bytes goes through the copy below, which takes just the pixels it needs.
  if (comps == 4 && image.image.size() == static_cast<size_t>(image.width) * image.height * 4) {
    // The game's decoder gives RGBA already: handed over, not copied.
    auto texture = std::make_shared<Texture>(image.width, image.height, std::move(image.image));
    texture->path = path;
    return texture;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i) {
    const unsigned char* s = image.image.data() + i * comps;
    uint8_t* d = rgba.data() + i * 4;
    // One component is grey, two are grey and alpha, three are RGB: the two-component pixel (200,
    // 128) becomes (200, 200, 200, 128). Without an alpha component the pixel is opaque.
    d[0] = s[0];
    d[1] = comps >= 3 ? s[1] : s[0];
    d[2] = comps >= 3 ? s[2] : s[0];
    d[3] = comps == 4 ? s[3] : (comps == 2 ? s[1] : 255);
  }
  auto texture = std::make_shared<Texture>(image.width, image.height, std::move(rgba));
  texture->path = path;
  return texture;
}

// Needs model.textures filled already, in the order of the file's images. What the file lacks, or
// gives with the wrong number of values, keeps the Material's own default.
std::shared_ptr<Material> ConvertMaterial(const tinygltf::Material& gm, const Model& model,
                                          const tinygltf::Model& m, const std::string& path) {
  auto material = std::make_shared<Material>();
  material->path = path;
  const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
  if (f.size() == 4) {
    material->color = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                       static_cast<float>(f[3])};
  }
  if (gm.emissiveFactor.size() == 3) {
    material->emission = Vec3(gm.emissiveFactor[0], gm.emissiveFactor[1], gm.emissiveFactor[2]);
  }
  // Only "BLEND" counts as transparent; an alpha-tested "MASK" material does not.
  material->transparent = gm.alphaMode == "BLEND";
  material->doubleSided = gm.doubleSided;
  const int textureIndex = gm.pbrMetallicRoughness.baseColorTexture.index;
  if (textureIndex >= 0 && textureIndex < static_cast<int>(m.textures.size())) {
    // Two steps: the material names a texture, the texture names an image, and the image number is
    // the index into model.textures. That entry is null if ConvertImage could not use the picture.
    const int source = m.textures[textureIndex].source;
    if (source >= 0 && source < static_cast<int>(model.textures.size()) && model.textures[source]) {
      material->texture = model.textures[source];
      material->texturePath = model.textures[source]->path;
    }
  }
  return material;
}

// Normals from the triangles for the primitives that came without, once the mesh is whole: once
// per primitive would cost the square of their number.
void ComputeMissingNormals(Mesh& mesh, const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
  if (ranges.empty()) return;
  // ComputeNormals works on the whole mesh, so the normals read from the file are saved first and
  // put back afterwards for the vertices outside the ranges.
  const std::vector<Vec3> given = mesh.normals;
  mesh.ComputeNormals();
  std::vector<bool> computed(given.size(), false);
  // Each range is half-open: `end` is the first vertex after the primitive.
  for (const auto& [first, end] : ranges) {
    std::fill(computed.begin() + first, computed.begin() + end, true);
  }
  for (size_t i = 0; i < given.size(); ++i) {
    if (!computed[i]) mesh.normals[i] = given[i];
  }
}

// One glTF mesh: its triangle primitives become sub-meshes of one engine mesh.
std::shared_ptr<Mesh> ConvertMesh(AccessorReader& read, const tinygltf::Mesh& gm,
                                  std::vector<int>& materialOfSubMesh, std::string_view path) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<std::pair<uint32_t, uint32_t>> computedFrom;  // vertex ranges without normals
  // Settled before any vertex is added: joints and weights must run parallel to positions over the
  // whole mesh, so if one primitive is skinned, the vertices of the others need entries as well.
  bool anySkinned = false;
  for (const auto& prim : gm.primitives) {
    if (prim.attributes.count("JOINTS_0") && prim.attributes.count("WEIGHTS_0")) anySkinned = true;
  }
  for (const tinygltf::Primitive& prim : gm.primitives) {
    // -1 is tinygltf's unset mode and counts as triangles. A skipped primitive adds neither a
    // sub-mesh nor a material entry, so the two lists stay in step.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
    auto attr = [&](const char* name) {
      auto it = prim.attributes.find(name);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    // Positions decide the vertex count. The other attributes are used only when their size
    // matches it, otherwise each vertex gets a default.
    const std::vector<float> pos = read(attr("POSITION"), 3);
    if (!read.fault.empty()) break;  // the model is refused; its one line says why
    if (pos.empty()) {
      ModelError(path, "mesh \"" + gm.name + "\": a primitive without readable positions");
      continue;
    }
    const size_t count = pos.size() / 3;
    const std::vector<float> nrm = read(attr("NORMAL"), 3);
    const std::vector<float> uv = read(attr("TEXCOORD_0"), 2);
    const std::vector<float> joints = read(attr("JOINTS_0"), 4);
    const std::vector<float> weights = read(attr("WEIGHTS_0"), 4);
    std::vector<float> idx = read(prim.indices, 1);
    if (!read.fault.empty()) break;
    // Without an index list the vertices are taken in order, three to a triangle. A list that is
    // present but could not be read stays empty and gives a sub-mesh without triangles.
    if (prim.indices < 0) {
      for (size_t i = 0; i < count; ++i) idx.push_back(static_cast<float>(i));
    }
    // Primitives sharing one accessor must not multiply a small file into a huge mesh.
    if (count > kMaxAccessorElements - std::min(kMaxAccessorElements, mesh->positions.size())) {
      read.fault = "mesh \"" + gm.name + "\" has more than " +
                   std::to_string(kMaxAccessorElements) + " vertices";
      break;
    }
    // Indices in the file count from the primitive's own first vertex. Adding `base` moves them
    // into the shared vertex list: after a primitive of 100 vertices, index 5 becomes 105.
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    // Without normals each vertex gets (0, 1, 0) as a placeholder, which keeps the arrays parallel
    // until ComputeMissingNormals replaces it.
    const bool haveNormals = nrm.size() == count * 3;
    for (size_t i = 0; i < count; ++i) {
      mesh->positions.push_back(MirrorX(Vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2])));
      mesh->normals.push_back(
          haveNormals ? Normalize(MirrorX(Vec3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2])))
                      : Vec3(0, 1, 0));
      mesh->uvs.push_back(uv.size() == count * 2 ? Vec2(uv[i * 2], uv[i * 2 + 1]) : Vec2(0));
      if (anySkinned) {
        // A vertex without skin data in a skinned mesh keeps joint 0 with full weight.
        const bool has = joints.size() == count * 4 && weights.size() == count * 4;
        glm::u16vec4 j(0);
        Vec4 w(1, 0, 0, 0);
        if (has) {
          // A joint number past any skin draws unskinned, never wraps.
          const auto joint = [&](size_t k) {
            const float v = joints[i * 4 + k];
            return static_cast<uint16_t>(v >= 0 && v <= 65535.f ? v : 0.f);
          };
          j = glm::u16vec4(joint(0), joint(1), joint(2), joint(3));
          w = Vec4(weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]);
          const float sum = w.x + w.y + w.z + w.w;
          // Weights are scaled to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). A sum of
          // zero would divide by zero, so the first joint takes it all.
          w = sum > 0 ? w / sum : Vec4(1, 0, 0, 0);
        }
        mesh->joints.push_back(j);
        mesh->weights.push_back(w);
      }
    }
    // The start is noted before any triangle is added; the count is filled in after the loop.
    SubMesh sub{static_cast<uint32_t>(mesh->indices.size()), 0};
    // The bound i + 2 leaves out one or two left-over indices at the end.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      // A broken index drops its triangle (compared as read, before any conversion).
      const auto inRange = [&](float v) { return v >= 0 && v < static_cast<float>(count); };
      if (!inRange(idx[i]) || !inRange(idx[i + 1]) || !inRange(idx[i + 2])) continue;
      const uint32_t a = static_cast<uint32_t>(idx[i]), b = static_cast<uint32_t>(idx[i + 1]),
                     c = static_cast<uint32_t>(idx[i + 2]);
      if (a >= count || b >= count || c >= count) continue;
      // Mirroring turns the winding round: swap two corners to keep fronts counter-clockwise.
      mesh->indices.insert(mesh->indices.end(), {base + a, base + c, base + b});
    }
    // Counted from what was really added, since triangles with a broken index were dropped.
    sub.indexCount = static_cast<uint32_t>(mesh->indices.size()) - sub.firstIndex;
    mesh->subMeshes.push_back(sub);
    // May be negative when the primitive has no material. RendererOf turns that into an empty
    // reference.
    materialOfSubMesh.push_back(prim.material);
    if (!haveNormals) {
      computedFrom.emplace_back(base, static_cast<uint32_t>(mesh->positions.size()));
    }
  }
  // Must wait until the indices of all primitives are in, because normals come from the triangles.
  ComputeMissingNormals(*mesh, computedFrom);
  mesh->ComputeBounds();
  return mesh;
}

// State shared by the walk over the nodes. The three vectors are indexed by the file's node
// number, not by visiting order. A node the walk never reaches keeps an empty path, by which
// ConvertClips knows to skip it.
struct NodeWalk {
  const tinygltf::Model& m;
  const Model& model;
  std::vector<std::string> nodeNames;
  std::vector<std::string> nodePaths;  // relative to the model root
  std::vector<int> nodeDepth;          // 1 for top-level nodes
  std::set<int> visited;
};

// A full 16-number matrix wins over separate translation, rotation and scale. Parts that are
// missing stay at identity.
nlohmann::json NodeTransform(const tinygltf::Node& node) {
  Vec3 t(0), s(1);
  Quat r(1, 0, 0, 0);
  if (node.matrix.size() == 16) {
    Mat4 mat;
    // Both glTF and glm store columns one after another, so i / 4 is the column and i % 4 the row:
    // numbers 12 to 14 are the translation.
    for (int i = 0; i < 16; ++i) mat[i / 4][i % 4] = static_cast<float>(node.matrix[i]);
    mat = kMirrorX * mat * kMirrorX;
    t = Vec3(mat[3]);
    // The length of each basis column is the scale along that axis; dividing it out leaves the
    // rotation. A zero length is replaced by 1 in the division, so a flattened axis gives no NaN.
    s = Vec3(glm::length(Vec3(mat[0])), glm::length(Vec3(mat[1])), glm::length(Vec3(mat[2])));
    const glm::mat3 rot{Vec3(mat[0]) / (s.x ? s.x : 1), Vec3(mat[1]) / (s.y ? s.y : 1),
                        Vec3(mat[2]) / (s.z ? s.z : 1)};
    r = glm::quat_cast(rot);
  } else {
    if (node.translation.size() == 3) {
      t = MirrorX(Vec3(node.translation[0], node.translation[1], node.translation[2]));
    }
    // Scale is not mirrored: a factor along an axis is the same on both sides, as the two mirrors
    // around the matrix cancel.
    if (node.scale.size() == 3) s = Vec3(node.scale[0], node.scale[1], node.scale[2]);
    if (node.rotation.size() == 4) {
      // The file stores x, y, z, w while the constructor wants w first, hence element 3 in front.
      r = MirrorX(Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                       static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    }
  }
  const Vec3 e = ToEulerDegrees(r);
  return {{"position", {t.x, t.y, t.z}}, {"rotation", {e.x, e.y, e.z}}, {"scale", {s.x, s.y, s.z}}};
}

// The caller must have checked node.mesh, which indexes both model.meshes and model.meshMaterials
// here.
nlohmann::json RendererOf(const tinygltf::Node& node, const NodeWalk& walk, int depth) {
  const Model& model = walk.model;
  nlohmann::json materials = nlohmann::json::array();
  // One entry per sub-mesh, in order. A missing material becomes an empty string and is not left
  // out, or the later materials would move to the wrong sub-meshes.
  for (int mi : model.meshMaterials[node.mesh]) {
    materials.push_back(mi >= 0 && mi < static_cast<int>(model.materialNames.size())
                            ? model.path + "#" + model.materialNames[mi]
                            : std::string());
  }
  const Mesh& mesh = *model.meshes[node.mesh];
  nlohmann::json renderer = {{"mesh", model.path + "#" + mesh.name}, {"materials", materials}};
  // Both are needed: a mesh with joint data and a node with a valid skin. With only one of them
  // the mesh is drawn as a plain one.
  if (mesh.skinned() && node.skin >= 0 && node.skin < static_cast<int>(walk.m.skins.size())) {
    renderer["type"] = "SkinnedMeshRenderer";
    renderer["skin"] = node.skin;
    renderer["modelRootUp"] = depth;  // how many parents up the model's root is
  } else {
    renderer["type"] = "MeshRenderer";
  }
  return renderer;
}

// Depth first. The caller must have put `index` into walk.visited already. A node "Spine" under
// the top-level "Hips" gets the path "Hips/Spine"; ConvertSkins and ConvertClips later find nodes
// by these paths.
nlohmann::json BuildNodeJson(NodeWalk& walk, int index, const std::string& parentPath, int depth) {
  const tinygltf::Node& node = walk.m.nodes[index];
  const std::string& name = walk.nodeNames[index];
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  walk.nodePaths[index] = path;
  walk.nodeDepth[index] = depth;
  nlohmann::json json = {{"name", name}, {"transform", NodeTransform(node)}};
  if (node.mesh >= 0 && node.mesh < static_cast<int>(walk.model.meshes.size())) {
    json["components"] = nlohmann::json::array({RendererOf(node, walk, depth)});
  }
  nlohmann::json children = nlohmann::json::array();
  for (int child : node.children) {
    // The insert stands last on purpose: a child turned away for its depth is not marked as
    // visited and can still be placed if a shallower node lists it too.
    if (child < 0 || child >= static_cast<int>(walk.m.nodes.size()) || depth >= kMaxNodeDepth ||
        !walk.visited.insert(child).second) {
      continue;  // a node listed twice or a cycle: the first place wins
    }
    children.push_back(BuildNodeJson(walk, child, path, depth + 1));
  }
  if (!children.empty()) json["children"] = children;
  return json;
}

// Uses the default scene, or the first when none is named. The numbers come straight from the
// file, so ConvertModel checks their range and drops repeats.
std::vector<int> SceneRoots(const tinygltf::Model& m) {
  const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (scene < static_cast<int>(m.scenes.size())) return m.scenes[scene].nodes;
  // No scene: every node nobody lists as a child.
  std::set<int> children;
  for (const auto& n : m.nodes) children.insert(n.children.begin(), n.children.end());
  std::vector<int> roots;
  for (int i = 0; i < static_cast<int>(m.nodes.size()); ++i) {
    if (!children.count(i)) roots.push_back(i);
  }
  return roots;
}

// Runs after the node walk, since joints are stored as paths.
void ConvertSkins(AccessorReader& read, const NodeWalk& walk, Model& model) {
  const tinygltf::Model& m = read.m;
  for (const tinygltf::Skin& gs : m.skins) {
    // Only reported: all joints are still converted, so their numbering stays that of the file.
    if (gs.joints.size() > static_cast<size_t>(kMaxSkinJoints)) {
      ModelError(model.path, "a skin has " + std::to_string(gs.joints.size()) +
                                 " joints; the renderer moves the first " +
                                 std::to_string(kMaxSkinJoints));
    }
    Skin skin;
    const std::vector<float> ibm = read(gs.inverseBindMatrices, 16);
    for (size_t j = 0; j < gs.joints.size(); ++j) {
      const int node = gs.joints[j];
      // A joint that does not exist still gets an entry, an empty path, because the vertices refer
      // to joints by their position in this list.
      skin.jointPaths.push_back(node >= 0 && node < static_cast<int>(walk.nodePaths.size())
                                    ? walk.nodePaths[node]
                                    : std::string());
      Mat4 mat(1);
      // Tested for each joint, so absent or too few matrices leave identity for the joints not
      // covered.
      if (ibm.size() >= (j + 1) * 16) {
        for (int i = 0; i < 16; ++i) mat[i / 4][i % 4] = ibm[j * 16 + i];
      }
      // The vertices are mirrored already, so the bind matrices must be brought into the same
      // space or skinned meshes would be torn apart.
      mat = kMirrorX * mat * kMirrorX;
      skin.inverseBindMatrices.push_back(mat);
    }
    model.skins.push_back(std::move(skin));
  }
}

// Needs walk.nodePaths filled. A channel that cannot be used is dropped on its own; its clip
// stays, even if no channel is left.
void ConvertClips(AccessorReader& read, const NodeWalk& walk, Model& model) {
  const tinygltf::Model& m = read.m;
  NameTable names;
  int unplayable = 0;  // tracks dropped, said in one line
  for (size_t ai = 0; ai < m.animations.size(); ++ai) {
    const tinygltf::Animation& ga = m.animations[ai];
    ModelClip clip;
    clip.name = names.Take(ga.name, "clip", ai);
    for (const tinygltf::AnimationChannel& ch : ga.channels) {
      // An empty path means that the target node is not in the template, so there is nothing to
      // move.
      if (ch.sampler < 0 || ch.sampler >= static_cast<int>(ga.samplers.size()) ||
          ch.target_node < 0 || ch.target_node >= static_cast<int>(walk.nodePaths.size()) ||
          walk.nodePaths[ch.target_node].empty()) {
        continue;
      }
      ModelClipChannel channel;
      channel.targetPath = walk.nodePaths[ch.target_node];
      int comps = 3;
      if (ch.target_path == "translation") {
        channel.property = ModelClipChannel::Property::Position;
      } else if (ch.target_path == "rotation") {
        channel.property = ModelClipChannel::Property::Rotation;
        comps = 4;
      } else if (ch.target_path == "scale") {
        channel.property = ModelClipChannel::Property::Scale;
      } else {
        continue;  // morph weights: not used by the game
      }
      const tinygltf::AnimationSampler& s = ga.samplers[ch.sampler];
      channel.times = read(s.input, 1);
      const std::vector<float> out = read(s.output, comps);
      const bool cubic = s.interpolation == "CUBICSPLINE";
      channel.interpolation = s.interpolation == "STEP" ? ModelClipChannel::Interpolation::Step
                                                        : ModelClipChannel::Interpolation::Linear;
      const size_t perKey = cubic ? 3 : 1;  // cubic keys carry in and out tangents: keep the value
      // Each key must have exactly its values. This also covers unreadable output, which comes
      // back empty, and makes the pointer arithmetic below stay inside `out`.
      if (channel.times.empty() || out.size() != channel.times.size() * comps * perKey) continue;
      // Keys are looked up by time: out of order or not finite, the track cannot be played (and
      // a clip of more than an hour is a slip that would stand still).
      const auto& t = channel.times;
      // Finite values are checked first, because a NaN would make the order test meaningless.
      // Equal neighbouring times are allowed.
      const bool playable =
          std::all_of(t.begin(), t.end(),
                      [](float x) { return std::isfinite(x) && x >= 0 && x <= 3600; }) &&
          std::is_sorted(t.begin(), t.end());
      if (!playable) {
        ++unplayable;
        continue;
      }
      for (size_t k = 0; k < channel.times.size(); ++k) {
        // A cubic key holds in tangent, value, out tangent. For key 2 of a position track the
        // value starts at (2 * 3 + 1) * 3 = 21; without tangents it would be 2 * 3 = 6. Such
        // tracks are then played as linear ones.
        const float* v = out.data() + (k * perKey + (cubic ? 1 : 0)) * comps;
        if (channel.property == ModelClipChannel::Property::Rotation) {
          channel.values.emplace_back(v[0], -v[1], -v[2], v[3]);  // mirrored, x y z w
        } else if (channel.property == ModelClipChannel::Property::Position) {
          channel.values.emplace_back(-v[0], v[1], v[2], 0.f);
        } else {
          channel.values.emplace_back(v[0], v[1], v[2], 0.f);
        }
      }
      // The times are sorted, so the last is the largest; the clip is as long as its longest
      // track.
      clip.duration = std::max(clip.duration, channel.times.back());
      clip.channels.push_back(std::move(channel));
    }
    model.clips.push_back(std::move(clip));
  }
  if (unplayable > 0) {
    ModelError(model.path,
               std::to_string(unplayable) +
                   " animation track(s) with key times out of order, negative, beyond an "
                   "hour or not finite; dropped");
  }
}

std::string BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Makes "models/tree.glb" and "models/tree" the same key, so a model is cached once whichever way
// it is asked for. The match is case-sensitive, and a path that is nothing but the extension is
// left alone.
std::string WithoutExtension(std::string_view path) {
  for (const char* ext : {".glb", ".gltf"}) {
    const std::string_view e(ext);
    if (path.size() > e.size() && path.substr(path.size() - e.size()) == e) {
      return std::string(path.substr(0, path.size() - e.size()));
    }
  }
  return std::string(path);
}

// A World's models (World::assets): each path's model, or null when it did not load, and how
// often each missing "<model>#<mesh>" was asked for.
struct ModelCache {
  // A null entry is kept like any other, so a model that failed is not read and reported again on
  // each request. std::less<> allows lookups by string_view without building a string.
  std::map<std::string, std::shared_ptr<Model>, std::less<>> models;
  std::map<std::string, int, std::less<>> missingMeshCounts;
};

ModelCache& ModelsOf(World& world) {
  return AssetsOf(world).Get<ModelCache>();
}

bool IsGlb(std::string_view bytes) {
  return bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
}

bool IsGltfJson(std::string_view bytes) {
  // A look at the first character spares other files the full parse below.
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || bytes[first] != '{') return false;
  // Templates never carry glTF's "asset" header.
  nlohmann::json json;
  try {
    // With `false` a syntax error does not throw but gives a discarded value, which then fails
    // is_object(). Running out of memory can still throw, hence the catch.
    json = nlohmann::json::parse(bytes, nullptr, false);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return json.is_object() && json.contains("asset") && json["asset"].is_object() &&
         json["asset"].contains("version");
}

// The model's materials answer LoadMaterial("<model>#<material>") in the World that loaded it.
void Publish(World& world, const Model* model) {
  // A model that failed to load has nothing to publish, so callers need not test for null.
  if (!model) return;
  for (size_t i = 0; i < model->materials.size(); ++i) {
    RegisterMaterial(world, model->path + "#" + model->materialNames[i], model->materials[i]);
  }
}

}  // namespace

// ConvertModel makes mesh names unique, so the first match is the only one.
std::shared_ptr<const Mesh> Model::FindMesh(std::string_view name) const {
  for (const auto& mesh : meshes) {
    if (mesh->name == name) return mesh;
  }
  return nullptr;
}

// The pointer leads into this model's `clips`: it is valid only as long as the model lives and the
// list is unchanged.
const ModelClip* Model::FindClip(std::string_view name) const {
  for (const auto& clip : clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

namespace {

// The glTF library's reading of the file, through the game's file and picture checks. False
// after one error line naming the model.
bool ReadGltf(const std::string& bytes, std::string_view path, const std::string& file,
              tinygltf::Model& m) {
  std::string err, warn;
  // Runs before tinygltf sees a byte, and its result also goes to the file access below.
  const auto scan = ScanGltf(bytes, &err);
  if (!scan) {
    ModelError(path, "refused: the file " + err);
    return false;
  }
  tinygltf::TinyGLTF loader;
  // The folder of the file, against which its outside buffers and images are looked up:
  // "models/tree.glb" gives "models", a name without a slash gives an empty folder.
  const std::string dir =
      file.substr(0, file.rfind('/') == std::string::npos ? 0 : file.rfind('/'));
  GltfFileAccess access(dir, *scan);
  access.InstallOn(loader);
  bool ok = false;
  try {
    if (IsGlb(bytes)) {
      ok = loader.LoadBinaryFromMemory(&m, &err, &warn,
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned int>(bytes.size()), access.baseDir());
    } else {
      ok = loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(),
                                      static_cast<unsigned int>(bytes.size()), access.baseDir());
    }
  } catch (const std::exception& e) {
    err = e.what();
    ok = false;
  }
  if (!ok) {
    // The game's own refusal says more than the library's "file not found".
    if (!access.refusals().empty()) err = access.refusals().front();
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    // Line breaks inside the message become spaces, so it stays one line in the log.
    for (char& c : err) {
      if (c == '\n') c = ' ';
    }
    ModelError(path, "cannot load" + (err.empty() ? std::string() : ": " + err));
    return false;
  }
  // The library can succeed although some access was refused. The model is then used, and each
  // refusal is still reported.
  for (const std::string& refusal : access.refusals()) ModelError(path, refusal);
  return true;
}

// The order of the steps matters: materials look up textures, the node walk needs meshes and
// material names, and skins and clips need the node paths. Null if any accessor was refused, even
// if the rest was converted.
std::shared_ptr<Model> ConvertModel(tinygltf::Model& m, std::string_view path) {
  auto model = std::make_shared<Model>();
  model->path = std::string(path);
  model->rootName = BaseName(path);
  // A picture that cannot be used leaves a null entry, so that the file's image numbers keep
  // matching.
  for (size_t i = 0; i < m.images.size(); ++i) {
    model->textures.push_back(
        ConvertImage(m.images[i], model->path + "#image" + std::to_string(i)));
  }
  NameTable materialNames;
  for (size_t i = 0; i < m.materials.size(); ++i) {
    model->materialNames.push_back(materialNames.Take(m.materials[i].name, "material", i));
    model->materials.push_back(ConvertMaterial(m.materials[i], *model, m,
                                               model->path + "#" + model->materialNames.back()));
  }
  // One reader for the whole model, so a fault found anywhere refuses it.
  AccessorReader read{m, {}};
  NameTable meshNames;
  for (size_t i = 0; i < m.meshes.size() && read.fault.empty(); ++i) {
    std::vector<int> mats;
    auto mesh = ConvertMesh(read, m.meshes[i], mats, path);
    mesh->name = meshNames.Take(m.meshes[i].name, "mesh", i);
    model->meshes.push_back(std::move(mesh));
    model->meshMaterials.push_back(std::move(mats));
  }
  if (!read.fault.empty()) {
    ModelError(path, "refused: " + read.fault);
    return nullptr;
  }
  // Paths and depths get their full size here, because BuildNodeJson assigns them by node number.
  NodeWalk walk{
      m, *model, {}, std::vector<std::string>(m.nodes.size()), std::vector<int>(m.nodes.size(), 0),
      {}};
  NameTable nodeNames;
  // All names are given out before the walk, in file order, so a node's name does not depend on
  // where the scene puts it.
  for (size_t i = 0; i < m.nodes.size(); ++i)
    walk.nodeNames.push_back(nodeNames.Take(m.nodes[i].name, "node", i));
  nlohmann::json children = nlohmann::json::array();
  for (int root : SceneRoots(m)) {
    if (root < 0 || root >= static_cast<int>(m.nodes.size()) || !walk.visited.insert(root).second)
      continue;
    children.push_back(BuildNodeJson(walk, root, "", 1));
  }
  model->templateRoot = {{"name", model->rootName}, {"children", children}};
  ConvertSkins(read, walk, *model);
  ConvertClips(read, walk, *model);
  // Checked again because skins and clips read accessors of their own after the first test.
  if (!read.fault.empty()) {
    ModelError(path, "refused: " + read.fault);
    return nullptr;
  }
  return model;
}

}  // namespace

// `path` is used for names and messages, `file` only to find the folder of outside data. Null
// after a logged error. Touches no World: caching and publishing are left to the callers.
std::shared_ptr<Model> ParseModel(const std::string& bytes, std::string_view path,
                                  const std::string& file) {
  try {
    tinygltf::Model m;
    if (!ReadGltf(bytes, path, file, m)) return nullptr;
    return ConvertModel(m, path);
  } catch (const std::bad_alloc&) {
    // One model too large for the memory left: refused, the game plays on without it.
    ModelError(path, "refused: out of memory while loading it");
    return nullptr;
  }
}

std::shared_ptr<const Model> LoadModel(World& world, std::string_view rawPath) {
  const std::string path = WithoutExtension(rawPath);
  auto& cache = ModelsOf(world).models;
  // Finding an entry is enough, even a null one: a failed model is not tried again in this World.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  static const std::vector<std::string> extensions{".glb", ".gltf"};
  std::shared_ptr<Model> model;
  auto file = Resources::FindFile(path, extensions);
  auto bytes = Resources::ReadBytes(path, extensions);  // logs a missing file
  if (bytes && file) model = ParseModel(*bytes, path, *file);
  Publish(world, model.get());
  // Stored whether or not the load worked; `path` has no extension, as the importer's key has
  // none.
  cache[path] = model;
  return model;
}

std::shared_ptr<const Mesh> LoadModelMesh(World& world, std::string_view reference) {
  const size_t hash = reference.find('#');
  if (hash == std::string_view::npos) {
    Log::Error("Mesh \"" + std::string(reference) + "\": expected \"<model path>#<mesh name>\"");
    return nullptr;
  }
  // Split at the first '#': "models/tree#Trunk" loads "models/tree" and looks for the mesh
  // "Trunk". A model that did not load was reported when it was tried, so nothing is added here.
  auto model = LoadModel(world, reference.substr(0, hash));
  if (!model) return nullptr;
  auto mesh = model->FindMesh(reference.substr(hash + 1));
  if (!mesh) {
    // Every object built from one template asks again: said the first time, then with the count
    // at the 10th, 100th, ... time.
    const int times = ++ModelsOf(world).missingMeshCounts[std::string(reference)];
    // Finds the smallest power of ten not below the count: 37 gives 100 and stays silent, 100
    // gives 100 and is logged. The bound on `power` keeps the multiplication from overflowing.
    int power = 1;
    while (power < times && power <= INT32_MAX / 10) power *= 10;
    if (power == times) {
      Log::Error("Mesh \"" + std::string(reference) + "\": no such mesh in the model" +
                 (times > 1 ? " (asked for " + std::to_string(times) + " times)" : std::string()));
    }
  }
  return mesh;
}

// Null without a log line when the '#', the model or the clip is missing. The clip belongs to the
// model in the World's cache, which keeps the pointer valid after the local `model` is gone.
const ModelClip* FindModelClip(World& world, std::string_view reference) {
  const size_t hash = reference.find('#');
  if (hash == std::string_view::npos) return nullptr;
  auto model = LoadModel(world, reference.substr(0, hash));
  return model ? model->FindClip(reference.substr(hash + 1)) : nullptr;
}

void RegisterModelImporter() {
  static bool registered = false;  // every program registers the engine's types at least once
  if (registered) return;
  registered = true;
  Template::Importer importer;
  importer.extensions = {".glb", ".gltf"};
  // Judged by content as well as by extension, so a file that is neither binary nor JSON glTF is
  // not claimed by this importer.
  importer.accepts = [](std::string_view bytes) { return IsGlb(bytes) || IsGltfJson(bytes); };
  importer.import = [](std::string bytes, std::string_view rawPath,
                       World* world) -> std::shared_ptr<Template> {
    const std::string path = WithoutExtension(rawPath);
    // A lambda so that the parse runs only on a cache miss or without a World.
    auto parse = [&] {
      auto file = Resources::FindFile(path, {".gltf", ".glb"});
      return ParseModel(bytes, path, file.value_or(""));
    };
    // Through the World's models when there is one, so its renderers find the meshes parsed.
    std::shared_ptr<Model> model;
    if (world) {
      auto& cache = ModelsOf(*world).models;
      auto it = cache.find(path);
      // A cached model is used as it is, and the bytes passed in are then not parsed. A cached
      // null ends in the null return below.
      if (it == cache.end()) {
        it = cache.emplace(path, parse()).first;
        Publish(*world, it->second.get());
      }
      model = it->second;
    } else {
      // Without a World nothing is cached or published; the model is gone once its template has
      // been taken.
      model = parse();
    }
    if (!model) return nullptr;
    auto tmpl = std::make_shared<Template>();
    // Assigned and not moved out, since the cached model may be asked for its template again.
    tmpl->root = model->templateRoot;
    return tmpl;
  };
  Template::RegisterImporter(std::move(importer));
}

}  // namespace engine
