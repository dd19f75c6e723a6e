#pragma once
namespace engine {
// "Camera", "Light", "MeshRenderer", "SkinnedMeshRenderer", and the glTF template importer.
void RegisterRenderComponents();
// Forgets loaded models, materials and textures (tests; a later load reads the files again).
void ClearRenderCaches();
}  // namespace engine
