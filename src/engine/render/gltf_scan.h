#pragma once
// A first look at a glTF file before the glTF library reads it. The library converts its JSON
// recursively (a file nested 15,000 deep overflows the stack) and allocates a few kilobytes per
// node before anything can be checked (300,000 nodes in 5 MB take a gigabyte), so one streaming
// pass without a tree measures the nesting and counts what the file would make, and names the
// files it reads beside it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Deeper than any exporter writes; shallow enough for the library's recursion.
inline constexpr int kMaxGltfJsonDepth = 96;

// What a glTF file asks for.
struct GltfScan {
  size_t nodes = 0, meshes = 0, primitives = 0, accessors = 0, bufferViews = 0, buffers = 0,
         materials = 0, textures = 0, images = 0, samplers = 0, skins = 0, joints = 0,
         animations = 0, channels = 0, scenes = 0, children = 0, cameras = 0;
  struct ExternalFile {
    std::string uri;        // as written (percent-encoded)
    size_t byteLength = 0;  // a buffer's declared size; 0 for an image
    bool isImage = false;
  };
  std::vector<ExternalFile> externalFiles;  // buffers and images not held in the file
};

// Scans `fileBytes` (a .gltf's JSON, or a .glb whose JSON chunk is read). Nothing, with `error`
// saying why, when the JSON is malformed or nested deeper than kMaxGltfJsonDepth, or when what it
// asks for passes the game's maxima or what a file of its size can reasonably make.
std::optional<GltfScan> ScanGltf(std::string_view fileBytes, std::string* error);

}  // namespace engine
