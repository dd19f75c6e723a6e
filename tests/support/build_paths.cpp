/*
 * Each function returns a path that the build supplies as a macro when it compiles these
 * definitions.
 */
#include "support/build_paths.h"

namespace test_paths {
const char* AssetsDir() {
  return SLIDERUN_BUILD_ASSETS_DIR;
}
const char* FixturesDir() {
  return SLIDERUN_BUILD_FIXTURES_DIR;
}
const char* Binary() {
  return SLIDERUN_BUILD_BINARY;
}
const char* CostumeIconTool() {
  return SLIDERUN_BUILD_COSTUME_ICON_TOOL;
}
}  // namespace test_paths
