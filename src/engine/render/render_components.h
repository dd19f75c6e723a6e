#pragma once
namespace engine {
// "Camera", "Light", "MeshRenderer", "SkinnedMeshRenderer", and the glTF template importer.
void RegisterRenderComponents();
}  // namespace engine
