#pragma once
// "ParticleSystem": a CPU particle effect on its object. Template settings are the fields of
// ParticleSettings (docs/animation.md, "Particles"), for instance
//   { "type": "ParticleSystem", "duration": 0.5, "looping": false, "rate": 0,
//     "bursts": [{ "time": 0, "count": [12, 16] }], "startLifetime": [0.4, 0.7],
//     "startSpeed": [2, 4], "startSize": 0.3, "startColor": [1, 0.9, 0.3, 1],
//     "shape": { "type": "sphere", "radius": 0.2 }, "gravity": 1,
//     "sizeOverLifetime": [[0, 1], [1, 0]], "texture": "Texture/Effect/Spark" }
// The post-frame particle step (ParticleSimulation, after animation and before rendering)
// advances every effect on an active object and hands its live particles to the renderer as
// quads. Hiding the object clears its particles.
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/particle_random.h"
#include "engine/fx/particle_settings.h"

namespace engine {

struct SimulatedQuad;

class ParticleSystem : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts an emission cycle from its beginning (also when already playing, so a replayed effect
  // fires its bursts again); particles alive keep going. With children, every effect on an
  // active descendant too.
  void Play(bool withChildren = true);
  // Stops emitting; particles alive live out their lifetime.
  void Stop(bool withChildren = true);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Emitting, or particles alive (with children: on this effect or on any active descendant's).
  bool IsAlive(bool withChildren = true) const;
  // From Play until Stop, or until a non-looping cycle has ended and its last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Emits `count` particles now (whether playing or not).
  void Emit(int count);

  bool looping() const { return settings_.looping; }
  void SetLooping(bool looping) { settings_.looping = looping; }
  const ParticleSettings& settings() const { return settings_; }
  // Replaces the settings (tools, tests); a running effect keeps its particles.
  void SetSettings(const ParticleSettings& settings);
  // The seed of this effect's own generator; replays after Reseed repeat exactly.
  void Reseed(uint64_t seed) { random_.Seed(seed); }

  // One particle step of `dt` seconds (called by the post-frame step).
  void Simulate(float dt);
  // Appends this effect's live particles as camera-facing quads in world space.
  void AppendQuads(std::vector<SimulatedQuad>& out) const;

 private:
  struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 1;
    float rotation = 0, rotationSpeed = 0;  // radians, radians per second
    ColorRGBA color;
  };
  template <class Fn>
  void ForEachEffect(bool withChildren, Fn fn);
  void EmitOne(const Mat4& toSpace, const Quat& spaceRotation);
  void EmitDue(float from, float to);
  void Step(float dt);

  ParticleSettings settings_;
  ParticleRandom random_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;       // seconds since Play, start delay included
  float rateCarry_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace engine
