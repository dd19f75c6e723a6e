// glTF models through the template loader, headless.
#include "engine/render/model.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "test_support.h"

namespace {

using engine::Vec3;

class Models : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterModelClipLoader();  // a test elsewhere may have put its own loader in
  }
  test::FixtureResources resources_;
  engine::World world_;
};

bool NearMatrix(const engine::Mat4& a, const engine::Mat4& b) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (std::abs(a[c][r] - b[c][r]) > 1e-4f) return false;
    }
  }
  return true;
}

TEST_F(Models, InstantiatesWithNodeNamesRenderersMaterialsAndBones) {
  engine::SceneObject* root = world_.Instantiate("Model/Test/Walker");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "Walker");
  ASSERT_EQ(root->childCount(), 2u);
  EXPECT_EQ(root->GetChild(0)->name(), "Body");
  EXPECT_EQ(root->GetChild(1)->name(), "Armature");
  engine::SceneObject* hips = root->Find("Armature/Hips");
  engine::SceneObject* spine = root->Find("Armature/Hips/Spine");
  engine::SceneObject* hat = root->Find("Armature/Hips/Spine/Hat");
  ASSERT_TRUE(hips && spine && hat);
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0, 1, 0));

  auto* hatRenderer = hat->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(hatRenderer && hatRenderer->mesh());
  EXPECT_EQ(hatRenderer->mesh()->name, "HatMesh");
  ASSERT_EQ(hatRenderer->materials().size(), 1u);
  const engine::Material& checker = hatRenderer->MaterialFor(0);
  EXPECT_FALSE(checker.fallback);
  ASSERT_TRUE(checker.texture);
  EXPECT_EQ(checker.texture->width(), 2);

  auto* body = root->Find("Body")->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(body && body->mesh());
  EXPECT_TRUE(body->mesh()->skinned());
  EXPECT_NEAR(body->MaterialFor(0).color.b, 1.0f, 1e-6f);
  const auto& bones = body->bones();
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0], hips);
  EXPECT_EQ(bones[1], spine);
}

// In the bind pose every joint's matrix undoes its inverse bind: the skin draws the mesh where
// the model puts it, wherever the model stands and whatever its wrapper is called.
TEST_F(Models, NestedModelKeepsItsSkinInTheBindPose) {
  engine::SceneObject* root = world_.Instantiate("Prefab/Test/RunnerWrapper");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "Runner");
  auto* body = root->Find("Body")->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(body);
  std::vector<engine::Mat4> skin;
  body->ComputeSkinMatrices(skin);
  ASSERT_EQ(skin.size(), 2u);
  const engine::Mat4 placed = root->transform().localToWorldMatrix();
  EXPECT_TRUE(NearMatrix(skin[0], placed));
  EXPECT_TRUE(NearMatrix(skin[1], placed));
  // Bending the spine moves only the upper joint's matrix.
  root->Find("Armature/Hips/Spine")->transform().SetLocalEulerAngles(Vec3(0, 0, 30));
  body->ComputeSkinMatrices(skin);
  EXPECT_TRUE(NearMatrix(skin[0], placed));
  EXPECT_FALSE(NearMatrix(skin[1], placed));
}

TEST_F(Models, ClipsAreFoundByModelAndClipName) {
  const engine::ModelClip* clip = engine::FindModelClip(world_, "Model/Test/Walker#Wave");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->duration, 1.0f);
  ASSERT_EQ(clip->channels.size(), 1u);
  const auto& ch = clip->channels[0];
  EXPECT_EQ(ch.targetPath, "Armature/Hips/Spine");
  EXPECT_EQ(ch.property, engine::ModelClipChannel::Property::Rotation);
  ASSERT_EQ(ch.values.size(), 2u);
  // 30 degrees about Z, seen in the game's mirrored axes: about Z the other way.
  const engine::Quat end(ch.values[1].w, ch.values[1].x, ch.values[1].y, ch.values[1].z);
  const engine::Quat expected = engine::EulerDegrees(0, 0, -30);
  EXPECT_NEAR(std::abs(glm::dot(end, expected)), 1.0f, 1e-4f);
  EXPECT_EQ(engine::FindModelClip(world_, "Model/Test/Walker#NoSuchClip"), nullptr);
  EXPECT_EQ(engine::FindModelClip(world_, "Model/Test/NoSuchModel#Wave"), nullptr);
}

TEST_F(Models, TheAnimatorLoadsTheFilesClipsByModelAndClipName) {
  auto clip = engine::LoadAnimationClip(world_, "Model/Test/Walker#Wave");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 1.0f);
  ASSERT_EQ(clip->channels.size(), 1u);
  EXPECT_EQ(clip->channels[0].path, "Armature/Hips/Spine");
  EXPECT_EQ(clip->channels[0].property, engine::ClipProperty::Rotation);
  ASSERT_EQ(clip->channels[0].keys.size(), 2u);
  // Halfway: half the turn, about the mirrored axis.
  const engine::Vec4 mid = clip->channels[0].Sample(0.5f);
  const engine::Quat q(mid.w, mid.x, mid.y, mid.z);
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(q), engine::EulerDegrees(0, 0, -15))), 1.0f, 1e-3f);

  engine::LogCapture log;
  EXPECT_EQ(engine::LoadAnimationClip(world_, "Model/Test/Walker#NoSuchClip"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Model/Test/Walker#NoSuchClip"));
}

// Mirroring keeps the model's front at +Z and its winding counter-clockwise from outside.
TEST_F(Models, ImportedFacesStillFaceOutwards) {
  auto model = engine::LoadModel(world_, "Model/Test/Walker");
  ASSERT_TRUE(model);
  auto mesh = model->FindMesh("HatMesh");
  ASSERT_TRUE(mesh);
  const Vec3 centre = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const Vec3& a = mesh->positions[mesh->indices[i]];
    const Vec3& b = mesh->positions[mesh->indices[i + 1]];
    const Vec3& c = mesh->positions[mesh->indices[i + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << i;
  }
}

TEST_F(Models, BrokenModelsGiveNothingAfterOneErrorLine) {
  for (const char* path : {"Model/Test/NoSuchModel", "Model/Test/Broken", "Model/Test/Truncated"}) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    EXPECT_EQ(world_.Instantiate(path), nullptr);
    EXPECT_EQ(engine::LoadModel(world_, path), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_LE(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path));
  }
}

// Offsets, strides and counts that wrap the bounds check in 64 bits: the model is refused with one
// line naming it and what does not fit, nothing is read outside the buffer and nothing huge is
// allocated. An object that draws one of its meshes is treated as for a missing model: it is
// built, and that renderer draws nothing.
TEST_F(Models, AccessorsThatDoNotFitTheirBufferRefuseTheModel) {
  struct Hostile {
    const char* path;
    const char* why;
  };
  const Hostile cases[] = {
      {"Model/Hostile/OffsetWraps", "starts past the end of its buffer view"},
      {"Model/Hostile/CountWraps", "has 73201365371863302 elements"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    EXPECT_EQ(world_.Instantiate(c.path), nullptr);
    EXPECT_EQ(engine::LoadModel(world_, c.path), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.path));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why));
  }
  engine::SceneObject* user = world_.Instantiate("Model/Hostile/UsesRefusedMesh");
  ASSERT_TRUE(user);
  auto* renderer = user->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->mesh(), nullptr);
}

// Animation tracks whose key times cannot be looked up (out of order) or would never end are
// dropped with one line naming the model; the model itself still loads.
TEST_F(Models, AnimationTracksThatCannotPlayAreDroppedWithOneLine) {
  for (const char* path : {"Model/Hostile/KeysUnsorted", "Model/Hostile/KeysForever"}) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    auto model = engine::LoadModel(world_, path);
    ASSERT_TRUE(model);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path));
    ASSERT_NE(model->FindClip("Wave"), nullptr);
    EXPECT_TRUE(model->FindClip("Wave")->channels.empty());
  }
}

}  // namespace
