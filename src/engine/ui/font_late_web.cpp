#include <emscripten/emscripten.h>

#include "engine/ui/font.h"
#include "engine/ui/font_late.h"

namespace engine {

bool AskForLateFile(const std::string& path) {
  // The page's Module.requestLateFile (web/late_files.js) fetches the file when the build has it.
  return EM_ASM_INT(
             { return Module.requestLateFile && Module.requestLateFile(UTF8ToString($0)) ? 1 : 0; },
             path.c_str()) != 0;
}

}  // namespace engine

// The page, once the file is in the resource tree.
extern "C" EMSCRIPTEN_KEEPALIVE void sliderun_late_file_arrived() {
  engine::FontLibrary::LateFileArrived();
}
