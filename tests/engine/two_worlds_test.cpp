// Two Worlds side by side (a preview beside the game, parallel runs): each keeps its own clock,
// draws, render lists and loaded assets, so stepping, drawing or loading in one never shows in
// the other.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "test_support.h"

namespace {

std::vector<int> Draws(engine::Random& random, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(random.Range(0, 1000));
  return out;
}

TEST(TwoWorlds, KeepTheirOwnClocksAndDraws) {
  engine::World a, b;
  a.random().InitState(1);
  b.random().InitState(3);
  std::vector<int> fromA, fromB;
  // Interleaved: A steps 30 frames and B 45, each drawing every frame.
  for (int i = 0; i < 45; ++i) {
    if (i < 30) {
      a.RunFrame(engine::Time::kHeadlessDeltaTime);
      fromA.push_back(a.random().Range(0, 1000));
    }
    b.RunFrame(engine::Time::kHeadlessDeltaTime);
    fromB.push_back(b.random().Range(0, 1000));
  }
  EXPECT_EQ(a.clock().frameCount(), 30);
  EXPECT_EQ(b.clock().frameCount(), 45);
  EXPECT_NEAR(a.clock().time(), 1.0, 1e-5);
  EXPECT_NEAR(b.clock().time(), 1.5, 1e-5);

  // Each World's draws are its seed's sequence, whatever the other drew meanwhile.
  engine::Random alone1, alone3;
  alone1.InitState(1);
  alone3.InitState(3);
  EXPECT_EQ(fromA, Draws(alone1, 30));
  EXPECT_EQ(fromB, Draws(alone3, 45));

  // A slowed World slows only itself.
  a.clock().SetTimeScale(0);
  a.RunFrame(engine::Time::kHeadlessDeltaTime);
  b.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_NEAR(a.clock().time(), 1.0, 1e-5);
  EXPECT_NEAR(b.clock().time(), 1.5 + engine::Time::kHeadlessDeltaTime, 1e-5);
}

TEST(TwoWorlds, ListTheirOwnCamerasLightsAndRenderers) {
  engine::World a, b;
  auto* cameraA = a.CreateObject("Camera")->AddComponent<engine::Camera>();
  auto* cameraB = b.CreateObject("Camera")->AddComponent<engine::Camera>();
  auto* lightB = b.CreateObject("Sun")->AddComponent<engine::Light>();
  engine::SceneObject* props = b.CreateObject("Props");
  for (int i = 0; i < 3; ++i) b.CreateObject("Box", props)->AddComponent<engine::MeshRenderer>();
  a.CreateObject("Box")->AddComponent<engine::MeshRenderer>();

  EXPECT_EQ(engine::Camera::Main(a), cameraA);
  EXPECT_EQ(engine::Camera::Main(b), cameraB);
  EXPECT_EQ(engine::Light::Main(a), nullptr);
  EXPECT_EQ(engine::Light::Main(b), lightB);
  std::vector<engine::MeshRenderer*> inA, inB;
  engine::MeshRenderer::CollectAll(a, inA);
  engine::MeshRenderer::CollectAll(b, inB);
  EXPECT_EQ(inA.size(), 1u);
  EXPECT_EQ(inB.size(), 3u);

  // Objects leaving one World leave only its lists.
  b.DestroyImmediate(props);
  b.DestroyImmediate(&cameraB->gameObject());
  inA.clear();
  inB.clear();
  engine::MeshRenderer::CollectAll(a, inA);
  engine::MeshRenderer::CollectAll(b, inB);
  EXPECT_EQ(inA.size(), 1u);
  EXPECT_TRUE(inB.empty());
  EXPECT_EQ(engine::Camera::Main(a), cameraA);
  EXPECT_EQ(engine::Camera::Main(b), nullptr);
}

TEST(TwoWorlds, LoadTheirOwnAssets) {
  test::FixtureResources root;
  engine::World a, b;
  const int before = engine::Resources::fileLoads();
  auto materialA = engine::LoadMaterial(a, "Material/Test/RedTopTexture");
  auto textureA = engine::LoadTexture(a, "Texture/Test/RedTop");
  auto clipA = engine::LoadAnimationClip(a, "Anim/MoveX");
  auto spriteA = engine::SpriteCache::Get(a, "Texture/Test/RedTop");
  auto boxA = engine::MakePrimitive(a, {});
  const int loadsOfA = engine::Resources::fileLoads() - before;
  ASSERT_TRUE(materialA && textureA && clipA && spriteA && boxA);

  // Within a World every user shares one copy, read once.
  EXPECT_EQ(engine::LoadMaterial(a, "Material/Test/RedTopTexture"), materialA);
  EXPECT_EQ(engine::LoadTexture(a, "Texture/Test/RedTop"), textureA);
  EXPECT_EQ(engine::LoadAnimationClip(a, "Anim/MoveX"), clipA);
  EXPECT_EQ(engine::SpriteCache::Get(a, "Texture/Test/RedTop"), spriteA);
  EXPECT_EQ(engine::MakePrimitive(a, {}), boxA);
  EXPECT_EQ(engine::Resources::fileLoads() - before, loadsOfA);

  // The other World reads the files itself and holds its own copies.
  EXPECT_NE(engine::LoadMaterial(b, "Material/Test/RedTopTexture"), materialA);
  EXPECT_NE(engine::LoadTexture(b, "Texture/Test/RedTop"), textureA);
  EXPECT_NE(engine::LoadAnimationClip(b, "Anim/MoveX"), clipA);
  EXPECT_NE(engine::SpriteCache::Get(b, "Texture/Test/RedTop"), spriteA);
  EXPECT_NE(engine::MakePrimitive(b, {}), boxA);
  EXPECT_EQ(engine::Resources::fileLoads() - before, 2 * loadsOfA);

  // A failure is said once per World: a second World is a fresh run.
  engine::LogCapture log;
  engine::LoadMaterial(a, "Material/Test/NoSuchMaterial");
  engine::LoadMaterial(a, "Material/Test/NoSuchMaterial");
  engine::LoadMaterial(b, "Material/Test/NoSuchMaterial");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
