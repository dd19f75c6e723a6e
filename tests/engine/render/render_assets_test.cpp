// Materials, textures and primitives: the data side of drawing, no GL.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/render_components.h"
#include "test_support.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

class RenderAssets : public ::testing::Test {
 protected:
  test::FixtureResources resources_;
  engine::World world;
};

TEST_F(RenderAssets, MaterialReadsEveryField) {
  auto m = engine::LoadMaterial(world, "Material/Test/Full");
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->fallback);
  EXPECT_EQ(m->color, (engine::ColorRGBA{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_EQ(m->emission, engine::Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(m->rim, 0.5f);
  EXPECT_FALSE(m->toon);
  EXPECT_TRUE(m->transparent);
  EXPECT_TRUE(m->doubleSided);
  ASSERT_TRUE(m->texture);
  EXPECT_EQ(m->texture->width(), 4);
  // The PNG's top row is red: it is the first row of the pixels.
  EXPECT_EQ(m->texture->pixels()[0], 255);
  EXPECT_EQ(m->texture->pixels()[1], 0);
  EXPECT_EQ(m->texture->pixels()[4 * 4 + 1], 255);
  // Loaded once and shared.
  EXPECT_EQ(engine::LoadMaterial(world, "Material/Test/Full"), m);
}

TEST_F(RenderAssets, BrokenMaterialsAreMagentaAfterOneErrorLineNamingThePath) {
  struct Case {
    const char* path;
    const char* named;  // the path the error line names
  };
  const Case cases[] = {
      {"Material/Test/NoSuchMaterial", "Material/Test/NoSuchMaterial"},
      {"Material/Test/Malformed", "Material/Test/Malformed"},
      {"Material/Test/MissingTexture", "Texture/Test/NoSuchTexture"},
      {"Model/Test/Walker#NoSuchMaterial", "Model/Test/Walker#NoSuchMaterial"},
      {"../outside", "../outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    auto m = engine::LoadMaterial(world, c.path);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->fallback);
    EXPECT_EQ(m->color, (engine::ColorRGBA{1, 0, 1, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.named));
    // Asking again is quiet: one line per path, not one per frame.
    engine::LoadMaterial(world, c.path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST_F(RenderAssets, AFieldOfTheWrongTypeKeepsItsDefaultAndTheRest) {
  LogCapture log;
  auto m = engine::LoadMaterial(world, "Material/Test/WrongType");
  EXPECT_FALSE(m->fallback);
  EXPECT_EQ(m->color, (engine::ColorRGBA{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(m->rim, 0.1f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "color"));
}

TEST_F(RenderAssets, TextureVersionCountsChanges) {
  engine::Texture t(1, 1, {1, 2, 3, 4});
  const uint64_t v = t.version();
  t.SetPixels(2, 1, std::vector<uint8_t>(8, 0));
  EXPECT_GT(t.version(), v);
  const uint64_t v2 = t.version();
  t.mutablePixels()[0] = 9;
  t.MarkChanged();
  EXPECT_GT(t.version(), v2);
  LogCapture log;
  t.SetPixels(3, 3, std::vector<uint8_t>(4, 0));  // wrong count: emptied, not overrun
  EXPECT_EQ(t.width(), 0);
  EXPECT_TRUE(t.pixels().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Once the GPU holds a PNG's picture the CPU copy goes; a second context reads it back.
TEST_F(RenderAssets, LoadedTextureDropsItsCpuCopyAndReadsItBackTheSame) {
  auto t = engine::LoadTexture(world, "Texture/Test/RedTop");
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->reloadable());
  const std::vector<uint8_t> original = t->pixels();
  const uint64_t version = t->version();
  t->DropPixels();
  EXPECT_EQ(t->pixels(), original);
  EXPECT_EQ(t->version(), version) << "the same picture: nothing to upload again";
  // A texture made in memory has no file to read back from: it keeps its pixels.
  engine::Texture made(1, 1, {1, 2, 3, 4});
  EXPECT_FALSE(made.reloadable());
  made.DropPixels();
  EXPECT_EQ(made.pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

// Every primitive: bounds as asked, and each triangle winds counter-clockwise seen from the side
// its normals face (the renderer culls by winding).
TEST(Primitives, BoundsAndWindingMatchTheirNormals) {
  engine::World world;
  using engine::PrimitiveShape;
  using engine::Vec3;
  struct Case {
    PrimitiveShape shape;
    Vec3 size;
    float radius, height;
    Vec3 min, max;
  };
  const Case cases[] = {
      {PrimitiveShape::Box, {2, 4, 6}, 0.5f, 2, {-1, -2, -3}, {1, 2, 3}},
      {PrimitiveShape::Sphere, {1, 1, 1}, 2, 2, {-2, -2, -2}, {2, 2, 2}},
      {PrimitiveShape::Capsule, {1, 1, 1}, 0.5f, 3, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
      {PrimitiveShape::Cylinder, {1, 1, 1}, 1, 2, {-1, -1, -1}, {1, 1, 1}},
      {PrimitiveShape::Plane, {10, 1, 4}, 0.5f, 2, {-5, 0, -2}, {5, 0, 2}},
      {PrimitiveShape::Quad, {2, 3, 1}, 0.5f, 2, {-1, -1.5f, 0}, {1, 1.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToString(c.shape));
    auto mesh = engine::MakePrimitive(world, {c.shape, c.size, c.radius, c.height});
    EXPECT_NEAR(glm::length(mesh->boundsMin - c.min), 0, 1e-3f);
    EXPECT_NEAR(glm::length(mesh->boundsMax - c.max), 0, 1e-3f);
    ASSERT_EQ(mesh->subMeshes.size(), 1u);
    int wrong = 0, triangles = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const Vec3& a = mesh->positions[mesh->indices[i]];
      const Vec3& b = mesh->positions[mesh->indices[i + 1]];
      const Vec3& d = mesh->positions[mesh->indices[i + 2]];
      const Vec3 face = glm::cross(b - a, d - a);
      if (glm::length(face) < 1e-7f) continue;  // the poles of round shapes
      ++triangles;
      const Vec3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
                     mesh->normals[mesh->indices[i + 2]];
      if (glm::dot(face, n) <= 0) ++wrong;
    }
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(engine::MakePrimitive(world, {PrimitiveShape::Box, {2, 4, 6}, 0.5f, 2}),
            engine::MakePrimitive(world, {PrimitiveShape::Box, {2, 4, 6}, 0.5f, 2}));
  // The quad faces a camera that looks along +Z at it.
  auto quad = engine::MakePrimitive(world, {PrimitiveShape::Quad, {1, 1, 1}, 0.5f, 2});
  EXPECT_EQ(quad->normals[0], Vec3(0, 0, -1));
}

}  // namespace
