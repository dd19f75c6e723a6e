#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

class TextAndImages : public test::UiFixture {
 protected:
  engine::Text* MakeText(const std::string& text, float width = 600) {
    engine::SceneObject* root = Build(R"({"name": "C", "components": [{"type": "Canvas"}]})");
    engine::SceneObject* o = world->CreateObject("Label", root);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({width, 400});
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    return t;
  }
  std::set<std::string> FacesUsed(engine::Text* t) {
    ui->Layout();
    auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    std::set<std::string> faces;
    for (const auto& g : t->ShapeFor(rt->rect(), 1).glyphs) faces.insert(engine::FacePath(*g.face));
    return faces;
  }
};

TEST_F(TextAndImages, JapaneseComesFromTheFallbackFaceAndLatinFromTheRoundedOne) {
  EXPECT_EQ(FacesUsed(MakeText("START")), (std::set<std::string>{"Fonts/Comfortaa-Bold"}));
  EXPECT_EQ(FacesUsed(MakeText("すべりこみ")), (std::set<std::string>{"Fonts/Mplus2-Bold"}));
  EXPECT_EQ(FacesUsed(MakeText("Mika すべり")),
            (std::set<std::string>{"Fonts/Comfortaa-Bold", "Fonts/Mplus2-Bold"}));
}

TEST_F(TextAndImages, EveryVisibleCharacterGetsAGlyphAndQuads) {
  engine::Text* t = MakeText("Go すべり!");
  ui->Layout();
  auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(t->ShapeFor(rt->rect(), 1).glyphs.size(), 6u);  // the space has none
  const auto layers = ui->BuildDrawLayers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0].quads.size(), 6u);
  for (const auto& q : layers[0].quads) {
    EXPECT_EQ(q.texture.kind, engine::UiTextureRef::Kind::GlyphAtlas);
    EXPECT_GT(q.corners[2].x, q.corners[0].x);
  }
  EXPECT_GE(engine::FontLibrary::Get().atlas().glyphCount(), 6u);
}

TEST_F(TextAndImages, LongTextWrapsAtSpacesAndJapaneseWrapsAnywhere) {
  engine::Text* latin = MakeText("one two three four five six seven", 200);
  ui->Layout();
  auto* rt = latin->gameObject().GetComponent<engine::RectTransform>();
  const auto& shaped = latin->ShapeFor(rt->rect(), 1);
  EXPECT_GT(shaped.lineCount, 2);
  EXPECT_LE(shaped.extent.x, 200.5f);

  engine::Text* jp = MakeText("すべりこみランナーのおはなしです", 150);
  ui->Layout();
  auto* jrt = jp->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_GT(jp->ShapeFor(jrt->rect(), 1).lineCount, 2);
  EXPECT_LE(jp->ShapeFor(jrt->rect(), 1).extent.x, 150.5f);
}

TEST_F(TextAndImages, AnIconThatDoesNotLoadShowsAnEmptyFrameAndLogsOnce) {
  engine::LogCapture log;
  engine::SceneObject* root = Build(R"({"name": "C", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Frame", "components": [{"type": "Image"}]},
      {"name": "Icon", "components": [{"type": "Image", "sprite": "UI/Icon/Nowhere_999"}]},
      {"name": "Icon2", "components": [{"type": "Image", "sprite": "UI/Icon/Nowhere_999"}]}]})");
  ASSERT_TRUE(root);
  size_t firstLines = 0;
  for (int i = 0; i < 3; ++i) {
    const auto layers = ui->BuildDrawLayers();
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers[0].quads.size(), 1u);  // the frame (plain colour) only
    EXPECT_EQ(layers[0].quads[0].texture.kind, engine::UiTextureRef::Kind::White);
    if (i == 0) firstLines = log.Lines().size();
  }
  EXPECT_EQ(log.Lines().size(), firstLines);  // nothing more after the first try
  int mentions = 0;
  for (const auto& line : log.Lines()) {
    mentions += line.message.find("ui: sprite \"UI/Icon/Nowhere_999\"") != std::string::npos;
  }
  EXPECT_EQ(mentions, 1);
}

TEST_F(TextAndImages, FilledImageDrawsTheFractionOfAGauge) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gauge", "components": [{"type": "RectTransform", "sizeDelta": [400, 20]},
      {"type": "Image", "imageType": "filled", "fillAmount": 0.25}]}]})");
  auto quads = ui->BuildDrawLayers()[0].quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].corners[2].x - quads[0].corners[0].x, 100, 0.01f);
  EXPECT_NEAR(quads[0].uvs[2].x, 0.25f, 1e-5f);
  world->Find("C/Gauge")->GetComponent<engine::Image>()->SetFillAmount(0);
  EXPECT_TRUE(ui->BuildDrawLayers()[0].quads.empty());
}

}  // namespace
