#pragma once
// The GPU copies of meshes and textures, made when first drawn and kept while their CPU side
// lives (checked each frame by the owner's weak reference); a texture whose version changed is
// uploaded again.
#include <memory>
#include <unordered_map>

#include "engine/render/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
};

class GpuCache {
 public:
  GpuCache() = default;
  // Leaves the GPU objects to the context (it may be gone already); Release() frees them.
  ~GpuCache() = default;
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The mesh's vertex array: vertex attributes 0..4 from the mesh, 5..8 the per-instance model
  // matrix (pointed at the instance buffer before each draw).
  const GpuMesh& Mesh(const std::shared_ptr<const engine::Mesh>& mesh);
  GLuint Texture(const std::shared_ptr<const engine::Texture>& texture);
  // Frees the copies of meshes and textures nobody holds any more.
  void Collect();
  // Frees every copy (the context must be current).
  void Release();

 private:
  struct MeshEntry {
    std::weak_ptr<const engine::Mesh> owner;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<const engine::Texture> owner;
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<uint64_t, MeshEntry> meshes_;
  std::unordered_map<uint64_t, TextureEntry> textures_;
};

}  // namespace engine
