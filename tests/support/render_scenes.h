#pragma once
// Composed scenes for golden-image tests and the render benchmark: a stretch of race course
// with walls, obstacles, coins, racers, dust and the race screen's UI, and a title-like layout.
#include <memory>
#include <vector>

#include "engine/render/particle_quad.h"
#include "engine/render/texture.h"
#include "engine/render/ui_quad.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace test {

struct RaceSceneSize {
  int boxes = 300;
  int racers = 5;
  int particles = 200;
  int uiQuads = 30;
};

struct ComposedScene {
  std::vector<engine::SceneObject*> racers;
  std::vector<engine::ParticleQuad> particles;
  std::vector<engine::UiLayer> layers;
  std::shared_ptr<engine::Texture> textAtlas;  // glyph-like marks, as a text atlas would hold
};

// Needs the fixture resources (the racers are the test glTF model).
ComposedScene BuildRaceScene(engine::World& world, const RaceSceneSize& size, int width,
                             int height);
// Moves the racers' joints and the dust a little, as a frame of a race would.
void AnimateRaceScene(ComposedScene& scene, int frame);
ComposedScene BuildTitleScene(engine::World& world, int width, int height);
// The race behind the result screen: a full-screen dimming layer, the standings panel and a
// dialog over it.
ComposedScene BuildResultScene(engine::World& world, int width, int height);

}  // namespace test
