// Feeds arbitrary bytes to the glTF importer as a model file (.glb when they start with "glTF",
// .gltf JSON otherwise): tinygltf parses, the game's conversion builds meshes, materials,
// textures, skins, clips and the object template. Nothing may crash, read outside a buffer or
// allocate without bound; a model that converts must hold only what its meshes can draw.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // No folder of its own: an external buffer or image is simply missing.
  auto model = engine::ParseModel(bytes, "Fuzz/Input", "/nonexistent/Input.gltf");
  if (!model) return 0;
  for (const auto& mesh : model->meshes) {
    const size_t vertices = mesh->positions.size();
    if (mesh->normals.size() != vertices || mesh->uvs.size() != vertices) abort();
    for (uint32_t index : mesh->indices) {
      if (index >= vertices) abort();
    }
  }
  return 0;
}
