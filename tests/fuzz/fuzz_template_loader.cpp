// Feeds arbitrary bytes (up to 1 MB) to the template loader and instantiates what parses, with
// every engine and game component registered. The bytes are the template "Fuzz/Input" of a resource
// tree of its own, so they may include themselves, other fuzzed shapes or the shipped templates
// (the game's "Prefab" folder is linked in). Nothing may crash, hang or grow without bound; a
// refused template leaves nothing behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_components.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "fuzz_input_size.h"

namespace {

namespace fs = std::filesystem;

// A resource root in the temporary folder: "Fuzz/Input.json" and a link to the shipped prefabs.
std::string PrepareRoot() {
  const fs::path root =
      fs::temp_directory_path() / ("sliderun_fuzz_tmpl_" + std::to_string(getpid()));
  fs::create_directories(root / "Fuzz");
  std::error_code ec;
  fs::create_directory_symlink(fs::path(SLIDERUN_ASSETS_DIR) / "Prefab", root / "Prefab", ec);
  engine::Resources::SetRoot(root.string());
  engine::Log::SetConsoleEnabled(false);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  return (root / "Fuzz" / "Input.json").string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::DefaultToOneMegabyteInputs(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = PrepareRoot();
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::World world;
  engine::SceneObject* root = world.Instantiate("Fuzz/Input");
  if (!root && world.objectCount() != 0) abort();  // a refused template leaves nothing behind
  if (root) world.DestroyImmediate(root);
  return 0;
}
