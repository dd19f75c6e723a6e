/*
 * Keeps the list of enabled particle systems and steps them once per frame. PostFrame runs
 * Advance, which lets the listed systems move their particles and append their quads, then Submit
 * copies those quads into the renderer's form if the world has a renderer. The quads point at
 * texture strings held by the systems, so they must be read before those systems go away.
 */
#include "engine/fx/particle_simulation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/render/render_system.h"

namespace engine {

ParticleSimulation& ParticleSimulation::Of(World& world) {
  if (ParticleSimulation* found = world.GetSubsystem<ParticleSimulation>()) return *found;
  return *world.AddSubsystem(std::make_unique<ParticleSimulation>());
}

ParticleSimulation* ParticleSimulation::Find(const World& world) {
  return world.GetSubsystem<ParticleSimulation>();
}

void ParticleSimulation::PostFrame(World& world, const FrameTime& time) {
  Advance(time.deltaTime);
  if (RenderSystem* renderer = world.GetSubsystem<RenderSystem>()) Submit(*renderer);
}

void ParticleSimulation::Submit(RenderSystem& renderer) {
  // The buffer lives on, so its texture strings keep their storage from frame to frame.
  submitted_.resize(quads_.size());
  for (size_t i = 0; i < quads_.size(); ++i) {
    const SimulatedQuad& q = quads_[i];
    ParticleQuad& out = submitted_[i];
    out.position = q.position;
    out.size = q.size;
    out.rotation = q.rotation;
    out.color = q.color;
    if (q.texture) {
      out.texture = *q.texture;
    } else {
      out.texture.clear();
    }
    out.additive = q.additive;
  }
  renderer.SubmitParticles(submitted_);
}

void ParticleSimulation::Advance(float dt) {
  advancing_ = true;
  quads_.clear();
  // The count is taken before the loop, so a system added during the step waits for the next one.
  const size_t count = systems_.size();
  for (size_t i = 0; i < count; ++i) {
    if (ParticleSystem* s = systems_[i]) {
      s->Simulate(dt);
      s->AppendQuads(quads_);
    }
  }
  advancing_ = false;
  if (removed_ > 0) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
    removed_ = 0;
  }
}

void ParticleSimulation::Add(ParticleSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
    systems_.push_back(system);
  }
}

void ParticleSimulation::Remove(ParticleSystem* system) {
  auto it = std::find(systems_.begin(), systems_.end(), system);
  if (it == systems_.end()) return;
  // Erasing during Advance would shift the entries and make its loop skip one, so the slot is only
  // nulled and Advance compacts the list afterwards.
  if (advancing_) {
    *it = nullptr;
    ++removed_;
  } else {
    systems_.erase(it);
  }
}

}  // namespace engine
