/*
 * Composes fixed pictures for rendering: a build function fills the caller's world with a camera,
 * a light, shapes and racers, and returns a ComposedScene with the parts kept outside the world,
 * the dust and UI layers. World objects start as JSON nodes, while the UI is made of pixel
 * rectangles laid out for a 640-wide screen and scaled by width / 640. Positions and colours come
 * from loop indices and a fixed seed, with no clock or random source, so the same arguments give
 * the same layout. The racer pointers do not own their objects, so the world must outlive any use
 * of them. AnimateRaceScene then changes both the racers in the world and the dust in the scene.
 */
#include "support/render_scenes.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace test {
namespace {

using engine::ColorRGBA;
using engine::Vec2;
using engine::Vec3;

// The template lives only for this call and its path is a label, not a file to load.
engine::SceneObject* Add(engine::World& world, const nlohmann::json& node) {
  engine::Template tmpl;
  tmpl.root = node;
  tmpl.path = "composed scene";
  return engine::Instantiate(world, &tmpl);
}

// Each call makes a new material, so callers that want shapes to share one keep the pointer.
// Emission is the colour scaled: the coins' (1, 0.8, 0.1) at 0.25 gives (0.25, 0.2, 0.025).
std::shared_ptr<engine::Material> Paint(const ColorRGBA& c, float emission = 0) {
  auto m = std::make_shared<engine::Material>();
  m->color = c;
  m->emission = Vec3(c.r, c.g, c.b) * emission;
  return m;
}

void CameraAndLight(engine::World& world, const Vec3& position, const Vec3& euler) {
  // The extra braces around the component matter: nlohmann json turns a list of string-keyed pairs
  // into an object, and one more level makes it the array of components.
  Add(world, {{"name", "Main Camera"},
              {"transform",
               {{"position", {position.x, position.y, position.z}},
                {"rotation", {euler.x, euler.y, euler.z}}}},
              {"components",
               {{{"type", "Camera"},
                 {"fov", 40},
                 {"skyTop", {0.3, 0.62, 1.0}},
                 {"skyBottom", {0.86, 0.95, 1.0}}}}}});
  Add(world, {{"name", "Directional Light"},
              {"transform", {{"rotation", {50, -30, 0}}}},
              {"components", {{{"type", "Light"}}}}});
}

// Size, radius and height are written for every primitive: the box callers set only size, the
// cylinder callers leave size at 1 and set the other two. The material cannot go in the JSON node,
// so it is set on the renderer afterwards. The renderer is returned for further changes, such as
// turning off a floor's shadow casting.
engine::MeshRenderer* Shape(engine::World& world, const char* primitive, const Vec3& p,
                            const Vec3& size, const Vec3& euler,
                            const std::shared_ptr<engine::Material>& m, float radius = 0.5f,
                            float height = 2) {
  auto* o = Add(
      world,
      {{"name", primitive},
       {"transform", {{"position", {p.x, p.y, p.z}}, {"rotation", {euler.x, euler.y, euler.z}}}},
       {"components",
        {{{"type", "MeshRenderer"},
          {"primitive", primitive},
          {"size", {size.x, size.y, size.z}},
          {"radius", radius},
          {"height", height}}}}});
  auto* r = o->GetComponent<engine::MeshRenderer>();
  if (r) r->SetMaterials({m});
  return r;
}

// A 128 x 32 atlas of blocky glyph-like marks, white on clear, as a text atlas would hold.
std::shared_ptr<engine::Texture> MakeTextAtlas() {
  // Sixteen glyph cells, each 8 pixels wide and the full 32 high.
  constexpr int w = 128, h = 32;
  std::vector<uint8_t> px(w * h * 4, 0);
  // The fixed seed gives the same marks on every run, which image comparisons need. The shift
  // drops the low bits, which repeat with short periods in a generator of this kind.
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int g = 0; g < 16; ++g) {
    for (int cy = 0; cy < 5; ++cy) {
      for (int cx = 0; cx < 3; ++cx) {
        if (next() % 3 == 0) continue;
        for (int y = 0; y < 5; ++y) {
          for (int x = 0; x < 2; ++x) {
            // Marks fill columns 1 to 6 of the 8-pixel cell and rows 4 to 28, so a clear column
            // stays on each side and neighbouring glyphs do not bleed into each other.
            const int X = g * 8 + 1 + cx * 2 + x, Y = 4 + cy * 5 + y;
            if (X >= w || Y >= h) continue;
            uint8_t* p = &px[(Y * w + X) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
          }
        }
      }
    }
  }
  // A white corner above the marks: the plain quads' texel, as the game's interface atlas has.
  for (int y = 0; y < 3; ++y) {
    // Three texels square, so that the point ShareAtlas picks, 1.5 texels in, is the centre of the
    // middle one and has white on all sides when filtered.
    for (int x = 0; x < 3; ++x) std::fill_n(&px[(y * w + x) * 4], 4, uint8_t{255});
  }
  auto t = std::make_shared<engine::Texture>(w, h, std::move(px));
  // Smaller mip levels would mix the white corner with the clear texels around it, and repeating
  // would wrap samples at one edge to the opposite one.
  t->mipmaps = false;
  t->repeat = false;
  return t;
}

// Corners run from (x, y) along the bottom, then back along the top, with y pointing up. Without a
// texture the quad is plain colour.
engine::UiQuad Rect(float x, float y, float w, float h, const ColorRGBA& c,
                    std::shared_ptr<const engine::Texture> tex = nullptr, Vec2 uv0 = {0, 0},
                    Vec2 uv1 = {1, 1}) {
  engine::UiQuad q;
  q.corners[0] = {x, y};
  q.corners[1] = {x + w, y};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x, y + h};
  // V is flipped against y: the lower corners take uv1.y and the upper ones uv0.y, so the atlas's
  // first row ends up at the top of the quad.
  q.uvs[0] = {uv0.x, uv1.y};
  q.uvs[1] = {uv1.x, uv1.y};
  q.uvs[2] = {uv1.x, uv0.y};
  q.uvs[3] = {uv0.x, uv0.y};
  q.color = c;
  q.texture = std::move(tex);
  return q;
}

// A line of "text": glyph quads from the atlas.
void Text(engine::UiLayer& layer, const std::shared_ptr<engine::Texture>& atlas, float x, float y,
          float glyph, int count, int first, const ColorRGBA& c) {
  for (int i = 0; i < count; ++i) {
    // Steps of 7 through 16 glyphs visit all of them before repeating, since 7 and 16 share no
    // factor: first = 3 gives 3, 10, 1, 8.
    const int g = (first + i * 7) % 16;
    // Quads overlap by a tenth of their width, less than the clear eighth on each side of a cell,
    // so the marks stay apart. Glyph 10 takes u from 0.625 to 0.6875.
    layer.quads.push_back(Rect(x + i * glyph * 0.9f, y, glyph, glyph * 2, c, atlas,
                               {g * 8 / 128.0f, 0}, {(g * 8 + 8) / 128.0f, 1}));
  }
}

// The layer's plain quads through the atlas's white corner: one run for the whole layer.
void ShareAtlas(engine::UiLayer& layer, const std::shared_ptr<engine::Texture>& atlas) {
  // The quads keep their null texture; the layer only records where white lies, (0.0117, 0.0469)
  // for the 128 x 32 atlas.
  layer.atlas = atlas;
  layer.atlasWhite = {1.5f / static_cast<float>(atlas->width()),
                      1.5f / static_cast<float>(atlas->height())};
}

}  // namespace

// The box count covers walls, obstacles and coins, but not the twelve floor tiles. A racer whose
// model cannot be instantiated is left out, so the racer list can be shorter than asked for.
ComposedScene BuildRaceScene(engine::World& world, const RaceSceneSize& size, int width,
                             int height) {
  ComposedScene scene;
  CameraAndLight(world, {9, 4.5f, 0}, {16, -90, 0});
  // The course runs along -X: floor tiles in two colours, walls along both sides.
  const auto floorA = Paint({1.0f, 0.86f, 0.55f, 1});
  const auto floorB = Paint({0.62f, 0.88f, 1.0f, 1});
  // Floors take shadows but cast none (nothing lies under them): courses do the same.
  for (int i = 0; i < 12; ++i) {
    // Tile centres run from x = 5 to -105 in steps of 10, so the tiles meet edge to edge from 10
    // to -110. Half a unit thick and centred at -0.25, they have their top at y = 0.
    Shape(world, "box", {-i * 10.0f + 5, -0.25f, 0}, {10, 0.5f, 10}, {0, 0, 0},
          i % 2 ? floorB : floorA)
        ->SetCastShadows(false);
  }
  const auto wallMats = std::vector{Paint({1.0f, 0.45f, 0.55f, 1}), Paint({1, 1, 1, 1})};
  const auto obstacle = std::vector{Paint({0.35f, 0.85f, 0.35f, 1}), Paint({1.0f, 0.6f, 0.15f, 1}),
                                    Paint({0.6f, 0.45f, 1.0f, 1})};
  const auto coin = Paint({1.0f, 0.8f, 0.1f, 1}, 0.25f);
  int made = 0;
  // The loop ends on shapes made, not on steps, and each kind checks the budget again, so the
  // total is exact. Six steps make 16 shapes; the default 300 run out at i = 112, where x = -108,
  // just short of the floor's end.
  for (int i = 0; made < size.boxes; ++i) {
    const float x = 4 - i * 1.0f;
    if (made < size.boxes)
      Shape(world, "box", {x, 0.4f, 5.4f}, {1, 0.8f, 0.8f}, {0, 0, 0}, wallMats[i % 2]), ++made;
    // Offsetting the index by one gives facing wall boxes opposite colours.
    if (made < size.boxes)
      Shape(world, "box", {x, 0.4f, -5.4f}, {1, 0.8f, 0.8f}, {0, 0, 0}, wallMats[(i + 1) % 2]),
          ++made;
    if (i % 6 == 3 && made < size.boxes) {
      // Multiplying by a prime before the modulo scatters the obstacles without a random source: i
      // = 3 gives z = 3 and a yaw of 69.
      Shape(world, "box", {x, 0.6f, ((i * 37) % 7) - 3.0f}, {1.2f, 1.2f, 1.2f},
            {0, (i * 23) % 90, 0}, obstacle[i % 3]);
      ++made;
    }
    if (i % 2 == 0 && made < size.boxes) {
      // Turned 90 degrees about Z, the thin cylinder stands on edge with its flat face along the
      // course, towards the camera.
      Shape(world, "cylinder", {x, 0.8f, ((i * 13) % 5) - 2.0f}, {1, 1, 1}, {0, 0, 90}, coin, 0.35f,
            0.12f);
      ++made;
    }
  }
  // The racers: the test model, each in its own suit colour.
  const ColorRGBA suits[] = {{1, 0.3f, 0.3f, 1},
                             {0.25f, 0.55f, 1, 1},
                             {0.3f, 0.85f, 0.4f, 1},
                             {1, 0.75f, 0.2f, 1},
                             {0.8f, 0.4f, 1, 1}};
  for (int i = 0; i < size.racers; ++i) {
    engine::SceneObject* r = engine::Instantiate(world, "Model/Test/Walker");
    if (!r) continue;
    // Racers trail off down the course in three lanes: i = 4 stands at x = -12 in the middle lane.
    r->transform().SetLocalPosition(Vec3(-2.0f - i * 2.5f, 0, (i % 3 - 1) * 2.2f));
    r->transform().SetLocalRotation(engine::Yaw(-90));
    r->Find("Body")->GetComponent<engine::MeshRenderer>()->SetMaterial(0, Paint(suits[i % 5]));
    scene.racers.push_back(r);
  }
  for (int i = 0; i < size.particles; ++i) {
    engine::ParticleQuad p;
    // Dust is dealt out to the racers in turn. With no racers the index stays 0, avoiding a modulo
    // by zero, and the dust gathers around the origin.
    const int racer = size.racers ? i % size.racers : 0;
    const Vec3 base = scene.racers.empty() ? Vec3(0) : scene.racers[racer]->transform().position();
    // The offset puts dust 1 to 3.1 units behind its racer, since the course runs towards -X, and
    // at most 0.6 to either side.
    p.position =
        base + Vec3(1.0f + (i % 7) * 0.35f, 0.2f + (i % 5) * 0.12f, ((i * 31) % 11 - 5) * 0.12f);
    p.size = 0.3f + (i % 4) * 0.1f;
    p.rotation = i * 0.7f;
    p.color = {1, 1, 1, 0.55f};
    scene.particles.push_back(p);
  }
  // The race screen: a coin counter, the rank, a gauge and a line of text, at full resolution.
  scene.textAtlas = MakeTextAtlas();
  engine::UiLayer hud;
  // At width 1280 this is 2, doubling every offset and size. Distances from the top are subtracted
  // from height, so they hold for other aspect ratios.
  const float s = width / 640.0f;
  hud.quads.push_back(Rect(20 * s, height - 90 * s, 220 * s, 64 * s, {0, 0, 0, 0.35f}));
  hud.quads.push_back(Rect(30 * s, height - 82 * s, 48 * s, 48 * s, {1, 0.8f, 0.1f, 1}));
  hud.quads.push_back(Rect(width - 170 * s, height - 110 * s, 150 * s, 90 * s, {1, 1, 1, 0.85f}));
  hud.quads.push_back(Rect(60 * s, 60 * s, (640 - 120) * s, 26 * s, {0, 0, 0, 0.4f}));
  // The gauge's fill sits 4 units inside its track.
  hud.quads.push_back(Rect(64 * s, 64 * s, 300 * s, 18 * s, {0.3f, 0.9f, 1, 1}));
  // The glyphs use what the plain quads leave of the budget: the default 30 leaves 25, split into
  // 6 for the counter, 4 for the rank and 15 for the text line. A budget below five still gets the
  // five plain quads.
  const int glyphs = std::max(0, size.uiQuads - static_cast<int>(hud.quads.size()));
  Text(hud, scene.textAtlas, 90 * s, height - 78 * s, 20 * s, std::min(glyphs, 6), 0, {1, 1, 1, 1});
  if (glyphs > 6) {
    Text(hud, scene.textAtlas, width - 150 * s, height - 92 * s, 24 * s, std::min(glyphs - 6, 4), 3,
         {0.9f, 0.2f, 0.3f, 1});
  }
  if (glyphs > 10)
    Text(hud, scene.textAtlas, 80 * s, 110 * s, 22 * s, glyphs - 10, 5, {1, 1, 1, 1});
  ShareAtlas(hud, scene.textAtlas);
  scene.layers.push_back(std::move(hud));
  return scene;
}

// The spine pose depends on the frame number alone, but the dust adds to its last position and
// rotation, so a repeatable picture needs the same sequence of calls from a freshly built scene.
void AnimateRaceScene(ComposedScene& scene, int frame) {
  const float t = frame / 30.0f;
  for (size_t i = 0; i < scene.racers.size(); ++i) {
    if (auto* spine = scene.racers[i]->Find("Armature/Hips/Spine")) {
      // Swings up to 15 degrees each way at 30 frames a second, about 31 frames a cycle, with each
      // racer one radian ahead of the one before.
      spine->transform().SetLocalEulerAngles(Vec3(0, 0, 15 * std::sin(t * 6 + i)));
    }
  }
  for (size_t i = 0; i < scene.particles.size(); ++i) {
    scene.particles[i].rotation += 0.05f;
    // The varying term staggers the rise between particles; over any ten consecutive frames each
    // climbs 0.09.
    scene.particles[i].position.y += 0.002f * ((frame + i) % 10);
  }
}

// Two UI layers enclose the models in depth: one canvas lies beyond the podium, the other just in
// front of the camera.
ComposedScene BuildTitleScene(engine::World& world, int width, int height) {
  ComposedScene scene;
  CameraAndLight(world, {0, 2.6f, -10}, {8, 0, 0});
  // The podium, with racers on it in front of the far background canvas.
  Shape(world, "cylinder", {0, 0.25f, 0}, {1, 1, 1}, {0, 0, 0}, Paint({1, 1, 1, 1}), 2.2f, 0.5f);
  // The disc spans y = 0.49 to 0.55, slightly sunk into the base whose top is at 0.5, so their
  // faces do not coincide. The racers stand at 0.55.
  Shape(world, "cylinder", {0, 0.52f, 0}, {1, 1, 1}, {0, 0, 0}, Paint({1.0f, 0.45f, 0.55f, 1}),
        1.9f, 0.06f);
  const ColorRGBA suits[] = {{1, 0.3f, 0.3f, 1}, {0.25f, 0.55f, 1, 1}, {0.3f, 0.85f, 0.4f, 1}};
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* r = engine::Instantiate(world, "Model/Test/Walker");
    if (!r) continue;
    // The middle racer stands a little nearer the camera, which is at z = -10, and the outer two
    // are turned 20 degrees either way.
    r->transform().SetLocalPosition(Vec3((i - 1) * 1.3f, 0.55f, (i == 1) ? -0.3f : 0.2f));
    r->transform().SetLocalRotation(engine::Yaw(180 + (i - 1) * 20.0f));
    r->Find("Body")->GetComponent<engine::MeshRenderer>()->SetMaterial(0, Paint(suits[i]));
    scene.racers.push_back(r);
  }
  scene.textAtlas = MakeTextAtlas();
  const float s = width / 640.0f;
  // Background canvas at 16: a sunburst-like band pattern.
  engine::UiLayer back;
  back.planeDistance = 16;
  for (int i = 0; i < 8; ++i) {
    // Eight equal bands fill the whole height; at 1136 each is 142 pixels high.
    back.quads.push_back(
        Rect(0, i * height / 8.0f, static_cast<float>(width), height / 8.0f,
             i % 2 ? ColorRGBA{1.0f, 0.78f, 0.35f, 1} : ColorRGBA{1.0f, 0.86f, 0.5f, 1}));
  }
  scene.layers.push_back(std::move(back));
  // Front canvas at 0.5: the title plate and a start button.
  engine::UiLayer front;
  front.planeDistance = 0.5f;
  front.quads.push_back(Rect(60 * s, height - 300 * s, 520 * s, 170 * s, {1, 1, 1, 0.92f}));
  Text(front, scene.textAtlas, 110 * s, height - 260 * s, 44 * s, 9, 2, {0.95f, 0.35f, 0.45f, 1});
  front.quads.push_back(Rect(170 * s, 120 * s, 300 * s, 96 * s, {0.25f, 0.75f, 1, 1}));
  Text(front, scene.textAtlas, 230 * s, 145 * s, 24 * s, 7, 9, {1, 1, 1, 1});
  ShareAtlas(front, scene.textAtlas);
  scene.layers.push_back(std::move(front));
  return scene;
}

// Reuses the default race for its world, racers, dust and atlas, then discards the race screen's
// layer. Clearing the layers leaves the atlas alive, because the scene holds it too.
ComposedScene BuildResultScene(engine::World& world, int width, int height) {
  ComposedScene scene = BuildRaceScene(world, {}, width, height);
  scene.layers.clear();
  const float s = width / 640.0f;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  engine::UiLayer panel;
  panel.quads.push_back(Rect(0, 0, w, h, {0.1f, 0.1f, 0.25f, 0.55f}));
  panel.quads.push_back(Rect(170 * s, h - 210 * s, 300 * s, 80 * s, {1, 0.8f, 0.2f, 1}));
  for (int row = 0; row < 4; ++row) {
    // Rows are 110 units apart and 90 high, leaving gaps of 20. At 640 x 1136 they start at y =
    // 806, 696, 586 and 476.
    const float y = h - (330 + row * 110) * s;
    panel.quads.push_back(Rect(60 * s, y, 520 * s, 90 * s, {1, 1, 1, 0.9f}));
    Text(panel, scene.textAtlas, 90 * s, y + 25 * s, 20 * s, 10, row, {0.2f, 0.2f, 0.3f, 1});
  }
  // At 640 x 1136 the dialog covers y from 300 to 560 and overlaps the last row, so it is added
  // after the rows.
  panel.quads.push_back(Rect(90 * s, 300 * s, 460 * s, 260 * s, {1, 0.98f, 0.92f, 1}));
  Text(panel, scene.textAtlas, 130 * s, 470 * s, 22 * s, 16, 4, {0.2f, 0.2f, 0.3f, 1});
  panel.quads.push_back(Rect(130 * s, 330 * s, 170 * s, 70 * s, {1, 0.8f, 0.2f, 1}));
  panel.quads.push_back(Rect(340 * s, 330 * s, 170 * s, 70 * s, {0.25f, 0.6f, 1, 1}));
  ShareAtlas(panel, scene.textAtlas);
  scene.layers.push_back(std::move(panel));
  return scene;
}

}  // namespace test
