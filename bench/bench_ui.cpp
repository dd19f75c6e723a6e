// The UI's layout pass on a list screen: a window with three tabbed scroll lists whose content
// is a grid of costume buttons (frame, icon, check mark, price, new badge), a hundred in all.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/build_paths.h"

namespace {

// Builds the JSON of one button by splicing the index into raw string pieces. A piece ends at the
// first )" it meets, so the quotes around a spliced value belong to the literals on either side
// and have to be kept in pairs. Entry(12) gives the name Button_12, the icon number 12 % 9 + 1 = 4
// and the label "1200 P". The icon number stays between 1 and 9 for indexes from 0, so the sprite
// path keeps a single digit after its zeros.
std::string Entry(int i) {
  return R"({"name": "Button_)" + std::to_string(i) + R"(", "components": [
      {"type": "RectTransform", "sizeDelta": [140, 160]},
      {"type": "Image", "sprite": "UI/Common/Panel", "imageType": "sliced",
       "border": [40, 40, 40, 40], "pixelsPerUnit": 2},
      {"type": "Button"}],
    "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [110, 110],
        "anchoredPosition": [0, 12]}, {"type": "Image", "sprite": "UI/Icon/Mask/Icon_Mask_00)" +
         std::to_string(i % 9 + 1) + R"("}]},
      {"name": "Image_CheckBox", "components": [{"type": "RectTransform", "sizeDelta": [40, 40],
        "anchorMin": [1, 1], "anchorMax": [1, 1]}, {"type": "Image", "sprite": "UI/Icon/Icon_Check"}]},
      {"name": "Text_AmountPoint", "components": [{"type": "RectTransform", "sizeDelta": [130, 36],
        "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0]},
        {"type": "Text", "text": ")" +
         std::to_string(100 * i) + R"( P", "fontSize": 26,
         "alignment": "middleCenter"}]},
      {"name": "Image_New", "components": [{"type": "RectTransform", "sizeDelta": [50, 50],
        "anchorMin": [0, 1], "anchorMax": [0, 1]}, {"type": "Image", "sprite": "UI/Badge/Badge_New"}]}
    ]})";
}

std::string Screen(int entries) {
  std::string list;
  for (int i = 0; i < entries; ++i) {
    // The comma goes before each entry but the first, since JSON allows none after the last.
    if (i) list += ",";
    list += Entry(i);
  }
  // The entries land inside Content, and the closing run shuts six nested objects, from Content
  // out to ChangePopup, so a level added here needs its own closing pair there. With 3 columns,
  // 100 entries fill 34 rows, the last holding one button, and a full row is 3 * 140 + 2 * 12 =
  // 444 units wide.
  return R"({"name": "ChangePopup", "children": [{"name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [{"name": "Image_Window", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 900]},
      {"type": "Image", "sprite": "UI/Common/Window", "imageType": "sliced",
       "border": [64, 64, 64, 64], "pixelsPerUnit": 2}],
     "children": [{"name": "Scroll View", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -140]},
       {"type": "ScrollRect"}], "children": [{"name": "Viewport", "children": [
         {"name": "Content", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "sizeDelta": [0, 0]},
           {"type": "GridLayoutGroup", "cellSize": [140, 160], "spacing": [12, 12],
            "constraint": "fixedColumnCount", "constraintCount": 3, "childAlignment": "upperCenter"},
           {"type": "ContentSizeFitter", "verticalFit": "preferred"}],
          "children": [)" +
         list + "]}]}]}]}]}]}";
}

// Sets up the screen once, outside the timed loops. The two raw pointers lead into world, so they
// are good only while the fixture lives.
struct Fixture {
  Fixture() {
    engine::Log::SetConsoleEnabled(false);
    // The component types are registered before Instantiate, because the JSON refers to them by
    // name.
    engine::RegisterEngineComponents();
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
    tmpl = engine::Template::FromBytes(Screen(100), "Bench/ChangePopup");
    world.Instantiate(tmpl.get());
    ui = &engine::UiSystem::Of(world);
    // One pass before timing starts, so the loops measure repeated layouts and not the first one.
    ui->Layout();
    // The path spells out the names nested in Screen and has to change with them, as the result is
    // dereferenced without a null test.
    content = world.Find("ChangePopup/Canvas/Image_Window/Scroll View/Viewport/Content")
                  ->GetComponent<engine::RectTransform>();
  }
  engine::World world;
  std::shared_ptr<engine::Template> tmpl;
  engine::UiSystem* ui = nullptr;
  engine::RectTransform* content = nullptr;
};

// The list scrolled by a finger: every element of the screen is placed again.
void BM_UILayout(benchmark::State& state) {
  Fixture f;
  float y = 0;
  for (auto _ : state) {
    // Runs 3, 6 and so on up to 501, then starts again from 0, so the position differs from the
    // one before it in each pass and there is a change to lay out.
    y = y > 500 ? 0 : y + 3;
    f.content->SetAnchoredPosition({0, y});
    f.ui->Layout();
    benchmark::DoNotOptimize(f.ui->lastLayoutCount());
  }
  state.counters["elements"] = static_cast<double>(f.ui->lastLayoutCount());
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

// A frame in which nothing on the screen changed: only the check that nothing did.
void BM_UILayoutUnchanged(benchmark::State& state) {
  // The constructor has already run a layout, so the first timed pass finds nothing new either.
  Fixture f;
  for (auto _ : state) {
    f.ui->Layout();
    benchmark::DoNotOptimize(f.ui->lastLayoutCount());
  }
}
BENCHMARK(BM_UILayoutUnchanged)->Unit(benchmark::kMicrosecond);

// Layout and the renderer's quads (texts shaped once, then cached).
void BM_UIDrawLayers(benchmark::State& state) {
  Fixture f;
  // Built once untimed, so the loop leaves out the cost of the first use of the texts.
  f.ui->BuildDrawLayers();
  for (auto _ : state) {
    auto layers = f.ui->BuildDrawLayers();
    benchmark::DoNotOptimize(layers.size());
  }
}
BENCHMARK(BM_UIDrawLayers)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The first text of the run: both faces read and parsed, the glyphs shaped and rasterised
// (part of the first title frame's cost).
void BM_UIFirstText(benchmark::State& state) {
  // There is no Fixture, as fonts are needed but no screen. The log and the asset root are set
  // here because a filter may run this benchmark alone.
  engine::Log::SetConsoleEnabled(false);
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  engine::World world;
  auto& fonts = engine::FontLibrary::Of(world);
  for (auto _ : state) {
    // The reset belongs inside the timed loop: without it, later iterations would find what the
    // first one had loaded.
    fonts.Reset();
    const auto run = fonts.Shape("スライドラン Mika 1250 p", engine::FontLibrary::kDefaultFont, 40);
    for (const auto& g : run.glyphs) {
      // The size 40 matches the one given to Shape. A glyph without a face is passed over, because
      // the face is dereferenced.
      if (g.face) fonts.atlas().Glyph(*g.face, g.glyphIndex, 40, 0);
    }
    benchmark::DoNotOptimize(run.glyphs.size());
  }
}
BENCHMARK(BM_UIFirstText)->Unit(benchmark::kMillisecond);

}  // namespace
