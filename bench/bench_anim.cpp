// The animation step of a race with the title podium: 25 characters with a 22-bone rig each,
// running and waiting, cross-fading between the two every half second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// A humanoid-sized rig: hips, a spine of three, neck and head, two arms and two legs of four.
const char* const kBones[] = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Chest",
    "Hips/Spine/Chest/Neck",
    "Hips/Spine/Chest/Neck/Head",
    "Hips/Spine/Chest/ArmL",
    "Hips/Spine/Chest/ArmL/ForeArmL",
    "Hips/Spine/Chest/ArmL/ForeArmL/HandL",
    "Hips/Spine/Chest/ArmL/ForeArmL/HandL/FingersL",
    "Hips/Spine/Chest/ArmR",
    "Hips/Spine/Chest/ArmR/ForeArmR",
    "Hips/Spine/Chest/ArmR/ForeArmR/HandR",
    "Hips/Spine/Chest/ArmR/ForeArmR/HandR/FingersR",
    "Hips/LegL",
    "Hips/LegL/ShinL",
    "Hips/LegL/ShinL/FootL",
    "Hips/LegL/ShinL/FootL/ToeL",
    "Hips/LegR",
    "Hips/LegR/ShinR",
    "Hips/LegR/ShinR/FootR",
    "Hips/LegR/ShinR/FootR/ToeR",
    "Hips/Tail",
};

// A baked clip as a glTF export gives it: a rotation key every 1/15 s on every bone, and the hips'
// bounce.
std::shared_ptr<engine::AnimationClip> BakedClip(float length, float swing) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->loop = true;
  // Both ends of the clip get a key: 2.0 s gives 31 keys and 0.8 s gives 13. The spacing below
  // divides by `keys - 1`, so a clip needs a length of at least 1/15 s.
  const int keys = static_cast<int>(length * 15) + 1;
  for (size_t b = 0; b < std::size(kBones); ++b) {
    engine::ClipChannel c;
    c.path = kBones[b];
    c.property = engine::ClipProperty::Rotation;
    for (int k = 0; k < keys; ++k) {
      const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
      // One whole sine turn over the clip brings the last key back to the first key's pose, so the
      // loop closes without a jump. The bone index shifts the phase, so the bones don't all turn
      // in step.
      const float angle = swing * std::sin(6.2831853f * t / length + static_cast<float>(b));
      const engine::Quat q = engine::EulerDegrees(angle, 0, angle * 0.3f);
      c.keys.push_back({t, Vec4(q.x, q.y, q.z, q.w)});
    }
    clip->channels.push_back(std::move(c));
  }
  // A second channel on the path "Hips", beside its rotation channel. Two sine turns per loop move
  // y between 0.95 and 1.05, again ending where they began.
  engine::ClipChannel hips;
  hips.path = "Hips";
  for (int k = 0; k < keys; ++k) {
    const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
    hips.keys.push_back({t, Vec4(0, 1 + 0.05f * std::sin(12.566f * t / length), 0, 0)});
  }
  clip->channels.push_back(std::move(hips));
  clip->events.push_back({length * 0.5f, "Step"});
  return clip;
}

// Relies on `kBones` listing each parent before its children, since the parent is looked up among
// the objects already created under `root`. "Hips/Spine/Chest" finds "Hips/Spine" and creates
// "Chest" below it; "Hips" has no slash, so it goes directly under `root` with its whole name.
void BuildRig(engine::World& world, engine::SceneObject* root) {
  for (const char* path : kBones) {
    std::string p = path;
    const size_t slash = p.rfind('/');
    engine::SceneObject* parent =
        slash == std::string::npos ? root : root->Find(p.substr(0, slash));
    world.CreateObject(p.substr(slash == std::string::npos ? 0 : slash + 1), parent)
        ->transform()
        .SetLocalPosition(Vec3(0, 0.2f, 0));
  }
}

void BM_AnimatorUpdate(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  // In place before the controller is created, so its "Bench/Runner" clips are baked in memory and
  // need no model file. The earlier loader is kept and put back at the end, because the setting
  // outlives this benchmark.
  auto previous =
      engine::SetGltfClipLoader([](engine::World&, std::string_view, std::string_view name) {
        // Run is a short clip with a 40 degree swing; any other name gets the slow 8 degree one.
        return name == "Run" ? BakedClip(0.8f, 40) : BakedClip(2.0f, 8);
      });
  engine::World world;
  auto controller = engine::AnimatorController::FromBytes(R"({
    "parameters": {"triggers": ["Run", "Wait"], "floats": {"RunSpeedScale": 1}},
    "defaultState": "Wait",
    "states": [
      {"name": "Wait", "clip": "Bench/Runner#Wait"},
      {"name": "Run", "clip": "Bench/Runner#Run", "speedParameter": "RunSpeedScale"}
    ],
    "anyState": [
      {"to": "Run", "when": [{"trigger": "Run"}], "duration": 0.2},
      {"to": "Wait", "when": [{"trigger": "Wait"}], "duration": 0.2}
    ]})",
                                                          "Bench/AC_Runner", &world);
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 25; ++i) {
    engine::SceneObject* character = world.CreateObject("PlayerModel");
    BuildRig(world, character);
    auto* animator = character->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Speeds go from 0.8 to 1.28 in steps of 0.02, so the runners drift apart in their clips.
    animator->SetFloat("RunSpeedScale", 0.8f + 0.02f * static_cast<float>(i));
    animators.push_back(animator);
  }
  engine::AnimationSystem& system = engine::AnimationSystem::Of(world);
  int frame = 0;
  for (auto _ : state) {
    // Fifteen steps of 1/30 s make the half second. Frame 0 switches characters 0, 5, 10, 15 and
    // 20, frame 15 switches 1, 6, 11, 16 and 21, and so on, so a given character switches every 75
    // frames.
    if (frame % 15 == 0) {
      // A fifth of the characters change what they do every half second.
      for (size_t i = (frame / 15) % 5; i < animators.size(); i += 5) {
        animators[i]->SetTrigger(animators[i]->IsInState("Run") ? "Wait" : "Run");
      }
    }
    // Steps the animation system directly instead of running a world frame, which keeps other
    // per-frame work out of the figure.
    system.Advance(1.0f / 30.0f);
    ++frame;
  }
  state.counters["characters"] = static_cast<double>(animators.size());
  engine::SetGltfClipLoader(std::move(previous));
}
BENCHMARK(BM_AnimatorUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
