// Feeds arbitrary bytes (up to 1 MB) to the glTF importer as a model file (.glb when they start
// with "glTF", .gltf JSON otherwise) in an asset tree of its own: tinygltf parses, the game's
// conversion builds meshes, materials, textures, skins, clips and the object template. Nothing
// may crash, hang, read outside a buffer or the tree, or allocate without bound; a model that
// converts must hold only what its meshes can draw. The fuzz build compiles the glTF library and
// the picture decoder in, instrumented, so their own parsing is explored too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/model.h"
#include "fuzz_input_size.h"

namespace {

namespace fs = std::filesystem;

// An asset tree beside the input with what a hostile buffer might name: a triangle's 36 bytes, a
// FIFO nobody writes to (opening it for reading would block), a sparse file of 4 GiB, and a file
// outside the tree. Returns the input's file name.
const fs::path& Outer() {
  static const fs::path outer =
      fs::temp_directory_path() / ("sliderun_fuzz_model_" + std::to_string(getpid()));
  return outer;
}

std::string PrepareRoot() {
  const fs::path& outer = Outer();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Outer(), ec);
  });
  const fs::path folder = outer / "assets" / "Fuzz";
  fs::create_directories(folder);
  std::ofstream(folder / "tri.bin", std::ios::binary) << std::string(36, '\0');
  std::ofstream(outer / "secret.bin", std::ios::binary) << std::string(36, '\0');
  ::mkfifo((folder / "fifo.bin").c_str(), 0600);
  const int fd = ::open((folder / "huge.bin").c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd >= 0) {
    if (::ftruncate(fd, off_t{4} << 30) != 0) abort();
    ::close(fd);
  }
  engine::Resources::SetRoot((outer / "assets").string());
  engine::Log::SetConsoleEnabled(false);
  return (folder / "Input.gltf").string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::DefaultToOneMegabyteInputs(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = PrepareRoot();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto model = engine::ParseModel(bytes, "Fuzz/Input", file);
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
