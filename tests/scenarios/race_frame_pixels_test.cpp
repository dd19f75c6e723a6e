// Race frames drawn by the game itself (`sliderun --offscreen`) at 720 x 1280, 1080 x 1920 and
// 1280 x 720, the player following the controls hint: mid-race the top third of the frame shows
// the course (floor, walls, verges, scenery), not only sky. With SLIDERUN_SCREENSHOT_DIR set the
// mid-race frames are kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "stb_image.h"
#include "support/executable_run.h"
#include "support/gl_test_context.h"

namespace {

struct Screen {
  int width, height;
};

class RaceFramePixels : public executable_run::ExecutableTest,
                        public ::testing::WithParamInterface<Screen> {
 protected:
  RaceFramePixels() : ExecutableTest("sliderun_race_pixels_") {}

  // The input script: Start on the title, then from `from` on the hint's finger (press low,
  // drag up, hold to a full charge, let go, press again) for `frames` frames.
  std::string Script(int from, int frames) const {
    std::ostringstream s;
    s << "5 tap Title_UIPrefab/Canvas/Title/Button_Start\n";
    const int x = GetParam().width / 2, low = GetParam().height / 4, high = GetParam().height / 2;
    for (int f = 0; f < frames; ++f) {
      const int k = f % 35, frame = from + f;
      if (k == 0) s << frame << " down " << x << " " << low << "\n";
      if (k > 0 && k <= 8) s << frame << " move " << x << " " << low + (high - low) * k / 8 << "\n";
      if (k == 34) s << frame << " up " << x << " " << high << "\n";
    }
    return s.str();
  }
  std::string Size() const {
    return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  }
};

// The first frame of the race, from a headless run of the same start.
int PlayingFrame(const std::string& trace) {
  const std::string key = "\"state\":\"Playing\"";
  const size_t at = trace.find(key);
  if (at == std::string::npos) return -1;
  const size_t line = trace.rfind("{\"frame\":", at);
  return std::stoi(trace.substr(line + 9));
}

// The share of the top third's pixels that look like the sky: near the gradient between the
// camera's horizon and zenith colours (the fog fades far surfaces to the horizon colour too).
double SkyShareOfTopThird(const std::string& png, int* width) {
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!p) return -1;
  *width = w;
  const float bottom[3] = {0.86f * 255, 0.95f * 255, 255}, top[3] = {0.3f * 255, 0.62f * 255, 255};
  long sky = 0, all = 0;
  for (int y = 0; y < h / 3; ++y) {  // stb's rows run from the top
    for (int x = 0; x < w; x += 2) {
      const unsigned char* c = p + 3 * (y * w + x);
      float best = 1e9f;
      for (int i = 0; i <= 16; ++i) {
        float d = 0;
        for (int k = 0; k < 3; ++k) {
          const float g = bottom[k] + (top[k] - bottom[k]) * i / 16.0f;
          d += (c[k] - g) * (c[k] - g);
        }
        best = std::min(best, d);
      }
      sky += best < 20 * 20;
      ++all;
    }
  }
  stbi_image_free(p);
  return double(sky) / double(std::max(all, 1L));
}

TEST_P(RaceFramePixels, MidRaceTheTopThirdShowsTheCourse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "drawn by the release build (llvmpipe is slow under ASan)";
#endif
  if (std::string why; !test::OffscreenGlAvailable(&why)) GTEST_SKIP() << why;
  std::ofstream(Path("start.txt")) << Script(100000, 0);
  ASSERT_EQ(RunGame("",
                    "--headless --seed 4 --screen " + Size() + " --frames 500 --input " +
                        Path("start.txt") + " --trace " + Path("start.jsonl"),
                    ">/dev/null 2>&1"),
            0);
  const int playing = PlayingFrame(Read("start.jsonl"));
  ASSERT_GT(playing, 0) << "the race started";
  std::ofstream(Path("race.txt")) << Script(playing + 1, 260);
  const int early = playing + 120, mid = playing + 240;
  std::ostringstream args;
  args << "--offscreen --seed 4 --screen " << Size() << " --frames " << mid << " --input "
       << Path("race.txt") << " --screenshot " << early << ":" << Path("early.png")
       << " --screenshot " << mid << ":" << Path("mid.png");
  std::ostringstream redirect;
  redirect << ">" << Path("out.txt") << " 2>&1";
  const int code = RunGame("SDL_AUDIODRIVER=dummy", args.str(), redirect.str());
  if (code != 0 && Read("out.txt").find("OpenGL") != std::string::npos) {
    GTEST_SKIP() << "no offscreen GL here: " << Read("out.txt");
  }
  ASSERT_EQ(code, 0) << Read("out.txt");
  for (const char* shot : {"early.png", "mid.png"}) {
    int width = 0;
    const double sky = SkyShareOfTopThird(Path(shot), &width);
    ASSERT_GE(sky, 0) << shot << " was written";
    EXPECT_EQ(width, GetParam().width);
    RecordProperty(std::string(shot) + "_sky_share", std::to_string(sky));
    std::printf("%s %s: %.0f %% of the top third is sky\n", Size().c_str(), shot, sky * 100);
    EXPECT_LT(sky, 0.35) << shot << ": the top third is mostly sky";
  }
  // The mid-race frame, HUD and all, for the gallery (docs/screenshots/race_hud_WxH.png).
  if (const char* keep = std::getenv("SLIDERUN_SCREENSHOT_DIR")) {
    std::filesystem::copy_file(Path("mid.png"),
                               std::filesystem::path(keep) / ("race_hud_" + Size() + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceFramePixels,
                         ::testing::Values(Screen{720, 1280}, Screen{1080, 1920},
                                           Screen{1280, 720}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
