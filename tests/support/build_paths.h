#pragma once
// Where this build's assets, test fixtures and game executable are. Kept out of the compile
// lines of every test file (only build_paths.cpp knows them), so that two checkouts of the
// project compile the same test sources to the same objects.
namespace test_paths {
const char* AssetsDir();
const char* FixturesDir();
const char* Binary();
const char* CostumeIconTool();  // tools/costume_icons
}  // namespace test_paths

#define SLIDERUN_ASSETS_DIR (::test_paths::AssetsDir())
#define SLIDERUN_FIXTURES_DIR (::test_paths::FixturesDir())
#define SLIDERUN_BINARY (::test_paths::Binary())
