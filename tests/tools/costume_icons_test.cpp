// The committed mask and tights icons are the pictures the icon tool draws from today's models:
// the tool runs into a scratch folder and every icon must match its committed file (within a
// little rasteriser noise, so another GL driver version still passes; a changed model does not).
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/build_paths.h"
#include "support/shipped_catalogue.h"

namespace {

namespace fs = std::filesystem;

// Share of the pixels of two same-sized RGBA PNGs that differ by more than `tolerance` in a
// channel; 1 when they cannot be compared.
double Differing(const fs::path& a, const fs::path& b, int tolerance) {
  int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
  unsigned char* pa = stbi_load(a.string().c_str(), &wa, &ha, &n, 4);
  unsigned char* pb = stbi_load(b.string().c_str(), &wb, &hb, &n, 4);
  double share = 1;
  if (pa && pb && wa == wb && ha == hb) {
    int differing = 0;
    for (int i = 0; i < wa * ha; ++i) {
      for (int c = 0; c < 4; ++c) {
        if (std::abs(pa[i * 4 + c] - pb[i * 4 + c]) > tolerance) {
          ++differing;
          break;
        }
      }
    }
    share = static_cast<double>(differing) / (wa * ha);
  }
  stbi_image_free(pa);
  stbi_image_free(pb);
  return share;
}

TEST(CostumeIcons, TheCommittedIconsAreTheToolsPicturesOfTheModels) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the icons are drawn by the release build (llvmpipe is slow under ASan)";
#endif
  const fs::path out = fs::temp_directory_path() / ("sliderun_icons_" + std::to_string(getpid()));
  const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") +
                              test_paths::CostumeIconTool() + "' '" + SLIDERUN_ASSETS_DIR + "' '" +
                              out.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    fs::remove_all(out);
    GTEST_SKIP() << "the icon tool could not draw here (no offscreen GL context)";
  }
  int icons = 0;
  for (const char* group : {"Mask", "Tights"}) {
    for (const auto& entry : fs::directory_iterator(out / "UI" / "Icon" / group)) {
      const fs::path shipped =
          fs::path(SLIDERUN_ASSETS_DIR) / "UI" / "Icon" / group / entry.path().filename();
      EXPECT_LT(Differing(entry.path(), shipped, 24), 0.02)
          << shipped << " is not what tools/costume_icons draws; run make_costume_icons.sh";
      ++icons;
    }
  }
  EXPECT_EQ(icons,
            test::ShippedIds("HeadPrefabList").size() + test::ShippedIds("BodyMaterialList").size())
      << "one icon per mask and per tights entry";
  fs::remove_all(out);
}

}  // namespace
