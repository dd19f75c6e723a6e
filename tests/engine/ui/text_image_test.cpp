/*
 * Checks what text and images turn into: shaped glyphs, and the quads gathered into draw layers.
 * Tests build a small canvas from a template, run a layout where rectangles are read directly,
 * then inspect the result of ShapeFor or BuildDrawLayers. In the quads, corner 0 is the
 * bottom-left and corner 2 the top-right, so their difference gives a size, and uvs use the same
 * order. The screen-space expectations rest on a canvas whose centre is at (320, 568).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace {

class TextAndImages : public test::UiFixture {
 protected:
  // Each call adds another root named "C" and leaves earlier ones in place, so a path lookup would
  // be ambiguous. Tests keep the returned pointer instead.
  engine::Text* MakeText(const std::string& text, float width = 600) {
    engine::SceneObject* root = Build(R"({"name": "C", "components": [{"type": "Canvas"}]})");
    engine::SceneObject* o = engine::CreateObject(*world, "Label", root);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({width, 400});
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    return t;
  }
  // Returns the distinct faces behind a text's glyphs. Layout comes first because shaping needs
  // the final rectangle, and the set folds repeats, so a word in a single face gives one entry
  // however long it is.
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
  // Mixed text must switch face within one string, so both faces appear together.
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
  // One quad per glyph: G, o, three kana and the exclamation mark make 6, and the space adds
  // nothing to draw.
  EXPECT_EQ(layers[0].quads.size(), 6u);
  for (const auto& q : layers[0].quads) {
    EXPECT_EQ(q.texture.kind, engine::UiTextureRef::Kind::GlyphAtlas);
    EXPECT_GT(q.corners[2].x, q.corners[0].x);
  }
  // The atlas belongs to the world and may hold other glyphs too, so this is a lower bound.
  EXPECT_GE(engine::FontLibrary::Of(*world).atlas().glyphCount(), 6u);
}

TEST_F(TextAndImages, LongTextWrapsAtSpacesAndJapaneseWrapsAnywhere) {
  engine::Text* latin = MakeText("one two three four five six seven", 200);
  ui->Layout();
  auto* rt = latin->gameObject().GetComponent<engine::RectTransform>();
  const auto& shaped = latin->ShapeFor(rt->rect(), 1);
  EXPECT_GT(shaped.lineCount, 2);
  // The extra half unit allows for rounding in the measured width.
  EXPECT_LE(shaped.extent.x, 200.5f);

  // There is no space in this string, so it can only meet the width by breaking between
  // characters.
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
  // Drawing repeatedly shows that a failed load is remembered: the log size is noted after the
  // first build and must be the same after the third. Neither icon yields a quad, which leaves
  // only the Frame image.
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
  // Two icons name the same missing sprite, so a count of 1 shows the report is made per sprite
  // path and not per image.
  EXPECT_EQ(mentions, 1);
}

TEST_F(TextAndImages, FilledImageDrawsTheFractionOfAGauge) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gauge", "components": [{"type": "RectTransform", "sizeDelta": [400, 20]},
      {"type": "Image", "imageType": "filled", "fillAmount": 0.25}]}]})");
  auto quads = ui->BuildDrawLayers()[0].quads;
  ASSERT_EQ(quads.size(), 1u);
  // A quarter of 400 units is 100. The texture coordinate stops at 0.25 as well, so the picture is
  // cut off rather than squeezed into the shorter bar.
  EXPECT_NEAR(quads[0].corners[2].x - quads[0].corners[0].x, 100, 0.01f);
  EXPECT_NEAR(quads[0].uvs[2].x, 0.25f, 1e-5f);
  auto* gauge = engine::Find(*world, "C/Gauge")->GetComponent<engine::Image>();
  gauge->SetFillAmount(0);
  // A zero fill gives no quad at all, not one of zero width, while the layer itself is still
  // present.
  EXPECT_TRUE(ui->BuildDrawLayers()[0].quads.empty());

  // A round timer half run out covers the right half only, clockwise from the top.
  gauge->SetFillMethod(engine::FillMethod::Radial360);
  gauge->SetFillAmount(0.5f);
  engine::Find(*world, "C/Gauge")->GetComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
  quads = ui->BuildDrawLayers()[0].quads;
  ASSERT_FALSE(quads.empty());
  // The limits start far outside the screen so that the first corner replaces them. A radial fill
  // may be split into several quads, so its bounds are gathered over all corners.
  float minX = 1e9f, maxY = -1e9f, minY = 1e9f;
  for (const auto& q : quads) {
    for (const auto& c : q.corners) {
      minX = std::min(minX, c.x), maxY = std::max(maxY, c.y), minY = std::min(minY, c.y);
    }
  }
  // The gauge is 100 units square around (320, 568), so it spans x 270 to 370. A smallest x of 320
  // means nothing was drawn left of the centre, while the full height from 518 to 618 is still
  // covered.
  EXPECT_NEAR(minX, 320, 0.01f);
  EXPECT_NEAR(maxY, 568 + 50, 0.01f);
  EXPECT_NEAR(minY, 568 - 50, 0.01f);
}

}  // namespace

namespace {

class SlicedImages : public test::UiFixture {};

TEST_F(SlicedImages, BordersKeepTheirSizeInUnitsWhateverTheRect) {
  // The shipped button art: 192 x 120 pixels, borders of 56 and 44 pixels at 2 pixels a unit.
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]},
      {"type": "Image", "sprite": "UI/Common/Button_Yellow", "imageType": "sliced",
       "border": [56, 44, 56, 44], "pixelsPerUnit": 2}]}]})");
  const auto quads = ui->BuildDrawLayers()[0].quads;
  // The quads run row by row from the bottom-left, three to a row, which makes index 4 the centre
  // piece.
  ASSERT_EQ(quads.size(), 9u);
  const auto& corner = quads[0];  // bottom-left
  // Border sizes are pixels divided by pixelsPerUnit: 56 / 2 = 28 wide and 44 / 2 = 22 high. The
  // texture coordinate ignores that scale and stays 56 of 192 pixels.
  EXPECT_NEAR(corner.corners[2].x - corner.corners[0].x, 28, 0.01f);
  EXPECT_NEAR(corner.corners[2].y - corner.corners[0].y, 22, 0.01f);
  EXPECT_NEAR(corner.uvs[2].x, 56.f / 192, 1e-5f);
  const auto& middle = quads[4];
  // The 56 here is the two 28-unit borders together, not the border in pixels, leaving 244 units
  // for the middle.
  EXPECT_NEAR(middle.corners[2].x - middle.corners[0].x, 300 - 56, 0.01f);
  for (const auto& q : quads) EXPECT_EQ(q.texture.spritePath, "UI/Common/Button_Yellow");

  // Narrower than its two borders: the borders shrink together and the middle vanishes.
  engine::Find(*world, "C/Wide")->GetComponent<engine::RectTransform>()->SetSizeDelta({40, 60});
  const auto narrow = ui->BuildDrawLayers()[0].quads;
  float width = 0;
  for (const auto& q : narrow) {
    // Sums the widths of the quads that share the first one's bottom edge, which is one whole row.
    // Borders left at full size would add up to 56 instead of 40.
    if (q.corners[0].y == narrow[0].corners[0].y) width += q.corners[2].x - q.corners[0].x;
  }
  EXPECT_NEAR(width, 40, 0.01f);
}

TEST_F(SlicedImages, WorldCanvasLabelsFollowTheirObject) {
  engine::SceneObject* plate = Build(R"({"name": "NamePlate",
    "transform": {"position": [3, 2, 1], "scale": [0.01, 0.01, 0.01]},
    "components": [{"type": "Canvas", "renderMode": "world"},
                   {"type": "RectTransform", "sizeDelta": [200, 50]}],
    "children": [{"name": "Bg", "components": [{"type": "Image"}]}]})");
  auto layers = ui->BuildDrawLayers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_TRUE(layers[0].worldSpace);
  ASSERT_EQ(layers[0].quads.size(), 1u);
  // The quad stays in the canvas's own units, 200 wide around zero. The 0.01 scale and the
  // position are not baked into the corners.
  EXPECT_NEAR(layers[0].quads[0].corners[0].x, -100, 0.01f);  // layer units, centred
  // With w = 1 the matrix's translation applies, so the layer's origin comes out at the object's
  // world position.
  const engine::Vec4 origin = layers[0].model * engine::Vec4(0, 0, 0, 1);
  EXPECT_NEAR(origin.x, 3, 1e-5f);
  // World labels never take presses.
  EXPECT_EQ(ui->HitTest({320, 568}), nullptr);
  // Moving the object has to show in the model matrix of the next build.
  plate->transform().SetLocalPosition({5, 2, 1});
  layers = ui->BuildDrawLayers();
  EXPECT_NEAR((layers[0].model * engine::Vec4(0, 0, 0, 1)).x, 5, 1e-5f);
}

}  // namespace

namespace {

class FittedText : public test::UiFixture {};

TEST_F(FittedText, ALongNameShrinksToItsBoxButNotBelowTheMinimum) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Name", "components": [{"type": "RectTransform", "sizeDelta": [200, 40]},
      {"type": "Text", "fontSize": 32, "wrap": false, "bestFit": true, "minFontSize": 12,
       "alignment": "middleCenter"}]}]})");
  auto* text = engine::Find(*world, "C/Name")->GetComponent<engine::Text>();
  auto* rt = engine::Find(*world, "C/Name")->GetComponent<engine::RectTransform>();
  // One layout is enough for all cases because the box has a fixed size and changing the text does
  // not alter it.
  ui->Layout();
  struct Case {
    const char* text;
    bool shrinks;
  } cases[] = {
      {"Mika", false}, {"すべりこみランナー", true}, {"Bartholomew the Magnificent", true}};
  // The same component is reused, so each text must be fitted afresh from size 32 and not from the
  // size the previous one ended with.
  for (const Case& c : cases) {
    text->SetText(c.text);
    const auto& shaped = text->ShapeFor(rt->rect(), 1);
    EXPECT_EQ(shaped.usedFontSize < 32, c.shrinks) << c.text;
    EXPECT_GE(shaped.usedFontSize, 12) << c.text;
    // At the minimum size a text is allowed to stay wider than its box, so the width is checked
    // only when fitting stopped above 12.
    if (shaped.usedFontSize > 12) {
      EXPECT_LE(shaped.extent.x, 200.5f) << c.text;
    }
    // Wrapping is off, so a long name has to shrink and may not spill onto a second line.
    EXPECT_EQ(shaped.lineCount, 1) << c.text;
  }
}

}  // namespace
