#pragma once
// The world's particle step: after animation and before rendering, every playing or alive
// ParticleSystem on an active object advances by the frame time; the frame's quads are collected
// and handed to RenderSystem::SubmitParticles when the world has a renderer (they stay readable
// here either way).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/render/particle_quad.h"

namespace engine {

class ParticleSystem;
class RenderSystem;
class World;

// One live particle as the renderer draws it: a camera-facing square.
struct SimulatedQuad {
  Vec3 position;       // world
  float size = 1;      // edge length, world units
  float rotation = 0;  // radians about the view axis
  ColorRGBA color;
  const std::string* texture = nullptr;  // the effect's texture path (owned by its settings)
  bool additive = false;
};

class ParticleSimulation : public Subsystem {
 public:
  // The world's particle step, created on first use.
  static ParticleSimulation& Of(World& world);
  static ParticleSimulation* Find(const World& world);

  FramePlace place() const override { return FramePlace::kParticles; }
  void PostFrame(World& world, const FrameTime& time) override;
  // Advances every registered effect by `dt` seconds and rebuilds quads().
  void Advance(float dt);
  const std::vector<SimulatedQuad>& quads() const { return quads_; }
  // Hands this frame's quads to the renderer (the post-frame step does, when the world has one).
  void Submit(RenderSystem& renderer);

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  // Seeds for effects that name none: a fixed sequence per world, so runs repeat exactly.
  uint64_t NextSeed() { return ++seedCounter_ * 0x9E3779B97F4A7C15ull; }

 private:
  std::vector<ParticleSystem*> systems_;  // in order of enabling; null where removed
  size_t removed_ = 0;
  bool advancing_ = false;
  std::vector<SimulatedQuad> quads_;
  std::vector<ParticleQuad> submitted_;
  uint64_t seedCounter_ = 0;
};

}  // namespace engine
