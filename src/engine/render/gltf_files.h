#pragma once
// The files and pictures of a glTF model, read for the glTF library through the game's own checks:
// it never opens anything itself. A buffer or image beside a .gltf is read only when its path,
// percent-decoded as the library decodes it, stays inside the asset tree, names a regular file (a
// FIFO would block the game, a device never ends) and holds at most what the buffer declares and
// the game's size cap; pictures decode through the game's image decoder with its pixel cap.
#include <tiny_gltf.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/gltf_scan.h"

namespace engine {

class GltfFileAccess {
 public:
  // `baseDir`: the folder of the model's file; `scan`: the external files its JSON names.
  GltfFileAccess(const std::string& baseDir, const GltfScan& scan);
  GltfFileAccess(const GltfFileAccess&) = delete;
  GltfFileAccess& operator=(const GltfFileAccess&) = delete;

  // Hands the loader this object's file and image functions; it must outlive the load.
  void InstallOn(tinygltf::TinyGLTF& loader);
  // The folder to give the loader as its base (absolute, so that no relative lookup reaches the
  // working folder).
  const std::string& baseDir() const { return baseDir_; }

  // Why a file or picture was refused, one line each, in order.
  const std::vector<std::string>& refusals() const { return refusals_; }

 private:
  static bool FileExists(const std::string& path, void* self);
  static std::string ExpandFilePath(const std::string& path, void* self);
  static bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err,
                            const std::string& path, void* self);
  static bool WriteWholeFile(std::string* err, const std::string& path,
                             const std::vector<unsigned char>& contents, void* self);
  static bool LoadImage(tinygltf::Image* image, int index, std::string* err, std::string* warn,
                        int wantedWidth, int wantedHeight, const unsigned char* bytes, int size,
                        void* self);

  void Allow(const GltfScan::ExternalFile& file);
  // The most bytes `path` may be read with, or 0 when it may not be read at all.
  size_t AllowanceOf(const std::string& path) const;
  void Refuse(std::string line);

  std::string root_;  // the asset tree, resolved
  std::string baseDir_;
  std::map<std::string, size_t> allowance_;  // resolved path -> most bytes
  size_t pixelsLeft_;
  std::vector<std::string> refusals_;
};

// Decodes a URI's %XX escapes (and '+' as a space) exactly as the glTF library does before it
// looks for the file.
std::string DecodeUri(const std::string& uri);

}  // namespace engine
