// An installed game's resource tree has no fonts: the faces come from the system's font folders
// (Debian's fonts-comfortaa and fonts-mplus), and only those the game names by "Fonts/<name>".
#include "engine/ui/system_fonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/resources.h"
#include "engine/ui/font.h"

namespace {

const std::vector<std::string> kExtensions{".ttf", ".otf"};

TEST(SystemFonts, AnInstalledTreeWithoutFontsReadsDebiansFaces) {
  for (const char* face : {"Fonts/Comfortaa-Bold", "Fonts/Mplus2-Bold"}) {
    const auto file = engine::FindSystemFont(face, kExtensions);
    if (!file)
      GTEST_SKIP() << "no " << face << " among the system's fonts (fonts-comfortaa, fonts-mplus)";
    EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << *file;
  }
  // A resource tree without a Fonts folder still draws text in both faces.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("sliderun_no_fonts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  const std::string root = engine::Resources::Root();
  engine::Resources::SetRoot(empty.string());
  engine::FontLibrary fonts;
  EXPECT_NE(fonts.Face(engine::FontLibrary::kDefaultFont), nullptr);
  EXPECT_NE(fonts.Face(engine::FontLibrary::kDefaultFallback), nullptr);
  engine::Resources::SetRoot(root);
  std::filesystem::remove_all(empty);
}

TEST(SystemFonts, OnlyAFontsNameIsLookedFor) {
  for (const char* path :
       {"Fonts/../Fonts/Comfortaa-Bold", "UI/Comfortaa-Bold", "Fonts/", "Fonts/a/b"}) {
    EXPECT_FALSE(engine::FindSystemFont(path, kExtensions)) << path;
  }
}

}  // namespace
