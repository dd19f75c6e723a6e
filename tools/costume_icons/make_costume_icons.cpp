// Draws the costume icons from the racers' own 3D models with the game's renderer, in an
// offscreen GL context: UI/Icon/Mask/Icon_Mask_NNN (the mask's head, close up) and
// UI/Icon/Tights/Icon_Tights_NNN (a runner in the tights), one per catalogue entry. Each runner
// is built through the game's racer views, dressed like the race dresses it and posed in its
// wait animation at a fixed frame time; the picture is drawn at twice the icon's size, averaged
// down and given the tiles' rounded corners. The same assets give the same bytes.
//
// Usage: make_costume_icons ASSETS_DIR [OUT_DIR]   (tools/costume_icons/make_costume_icons.sh
// runs it). The icons go to OUT_DIR/UI/Icon/..., by default into ASSETS_DIR itself.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/host/gl_window.h"
#include "engine/platform/platform.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "presentation/npc_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"

namespace {

constexpr int kIcon = 128;  // pixels, as the screens' icon tiles expect
constexpr int kDrawn = 2 * kIcon;
constexpr float kCorner = 20;  // the tile's corner radius, icon pixels
constexpr int kPlainMask = 1;  // the mask a tights icon's runner wears

using engine::Vec3;

// Where the camera stands, relative to the point it looks at, and how wide it sees.
struct Shot {
  Vec3 lookAt;
  float distance;
  float fov;  // degrees, vertical
};

void Add(engine::World& world, const nlohmann::json& node) {
  engine::Template tmpl;
  tmpl.root = node;
  tmpl.path = "costume icon scene";
  world.Instantiate(&tmpl);
}

// A pale tile (the sky of the camera) under a light from the upper left.
void Stage(engine::World& world, const Shot& shot) {
  const Vec3 eye = shot.lookAt - Vec3(0, 0, shot.distance);
  Add(world, {{"name", "Main Camera"},
              {"transform", {{"position", {eye.x, eye.y, eye.z}}}},
              {"components",
               {{{"type", "Camera"},
                 {"fov", shot.fov},
                 {"skyTop", {0.86, 0.92, 1.0}},
                 {"skyBottom", {1.0, 0.97, 0.9}}}}}});
  Add(world, {{"name", "Light"},
              {"transform", {{"rotation", {40, 30, 0}}}},
              {"components", {{{"type", "Light"}, {"shadows", false}}}}});
}

// The drawn frame averaged down to the icon, with the tile's rounded corners.
std::vector<uint8_t> ToIcon(const std::vector<uint8_t>& drawn) {
  std::vector<uint8_t> icon(kIcon * kIcon * 4);
  for (int y = 0; y < kIcon; ++y) {
    for (int x = 0; x < kIcon; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) sum += drawn[((2 * y + dy) * kDrawn + 2 * x + dx) * 4 + c];
        icon[(y * kIcon + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
      // Distance outside the rounded square, in pixels: alpha falls off over one pixel.
      const float cx = std::max(std::abs(x + 0.5f - kIcon / 2.0f) - (kIcon / 2.0f - kCorner), 0.0f);
      const float cy = std::max(std::abs(y + 0.5f - kIcon / 2.0f) - (kIcon / 2.0f - kCorner), 0.0f);
      const float outside = std::hypot(cx, cy) - kCorner;
      const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
      icon[(y * kIcon + x) * 4 + 3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  }
  return icon;
}

// One runner in `head` and `body`, posed; `frame` picks the shot from the posed runner.
bool Draw(engine::RenderSystem& renderer, int head, int body,
          Shot (*frame)(const CharacterView& view), const std::string& path) {
  engine::World world;
  IngameCharacterModel model;
  NPCView view(world);
  UtillityCharacterController::CreateView(model, view);
  UtillityCharacterController::SetupModel(model, view);
  model.SetHeadPrefabId(head);
  model.SetBodyPrefabId(body);
  model.IsExecFixedUpdate = false;  // stands as placed, like the podium racers
  view.player()->transform().SetRotation(engine::Yaw(180));  // facing the camera
  view.SetAnimatorTrigger("Wait");
  for (int i = 0; i < 12; ++i) world.RunFrame(engine::Time::kHeadlessDeltaTime);
  Stage(world, frame(view));
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  renderer.Render(world);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  const bool read = renderer.ReadPixels(rgba, w, h) && w == kDrawn && h == kDrawn;
  view.Delete();
  world.RunFrame(0);
  if (!read) return false;
  const std::vector<uint8_t> icon = ToIcon(rgba);
  return stbi_write_png(path.c_str(), kIcon, kIcon, 4, icon.data(), kIcon * 4) != 0;
}

// The mask close up: the head above the neck fills the tile.
Shot MaskShot(const CharacterView& view) {
  const engine::SceneObject* neck = view.maskNode();
  const Vec3 at = neck ? neck->transform().position() : Vec3(0, 1.5f, 0);
  return {at + Vec3(0, 0.29f, 0), 1.75f, 30};
}

// The whole runner, head to feet.
Shot TightsShot(const CharacterView&) {
  return {{0, 0.95f, 0}, 3.5f, 30};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_costume_icons ASSETS_DIR [OUT_DIR]\n");
    return 2;
  }
  const std::string assets = argv[1];
  const std::string out = argc == 3 ? argv[2] : assets;
  engine::GlWindow::Options options;
  options.title = "costume icons";
  options.size = {kDrawn, kDrawn};
  options.offscreen = true;
  engine::GlWindow::Failure failure = engine::GlWindow::Failure::None;
  std::string error;
  auto window = engine::GlWindow::Open(options, &failure, &error);
  if (!window) {
    std::fprintf(stderr, "no offscreen GL context: %s\n", error.c_str());
    return 1;
  }
  engine::Resources::SetRoot(assets);
  engine::Platform::Install(engine::Platform::Recording("", kDrawn, kDrawn));
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  ModelManager::initialize();
  engine::RenderSystem renderer;
  if (!renderer.Init(kDrawn, kDrawn)) return 1;
  renderer.SetAutoRenderScale(false);
  std::filesystem::create_directories(out + "/UI/Icon/Mask");
  std::filesystem::create_directories(out + "/UI/Icon/Tights");
  int failures = 0;
  for (const auto& row : ModelManager::HeadPrefabModel().GetEntitys()) {
    const std::string path = out + "/UI/Icon/Mask/" + row.SpritePath() + ".png";
    failures += !Draw(renderer, row.Id(), 1, MaskShot, path);
  }
  for (const auto& row : ModelManager::BodyPrefabModel().GetEntitys()) {
    const std::string path = out + "/UI/Icon/Tights/" + row.SpritePath() + ".png";
    failures += !Draw(renderer, kPlainMask, row.Id(), TightsShot, path);
  }
  renderer.Shutdown();
  ModelManager::reset();
  if (failures) std::fprintf(stderr, "%d icons not drawn\n", failures);
  return failures ? 1 : 0;
}
