#pragma once
// The settings of a particle effect as templates write them (docs/animation.md, "Particles").
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ParticleRandom;

// A constant, or a uniform draw between two values: `5` or `[2, 8]`.
struct MinMaxFloat {
  float min = 0, max = 0;
  float Draw(ParticleRandom& random) const;
};

// A constant colour, or a componentwise draw between two: `[r,g,b,a]` or `[[r,g,b,a],[r,g,b,a]]`.
struct MinMaxColor {
  ColorRGBA min, max;
  ColorRGBA Draw(ParticleRandom& random) const;
};

// A multiplier over a particle's life (0 at birth, 1 at death), linear between keys:
// `[[0, 1], [1, 0]]`. Empty: 1 throughout.
struct LifeCurve {
  std::vector<std::pair<float, float>> keys;
  float Evaluate(float life) const;
};

// A colour multiplier over a particle's life: `[[0, [1,1,1,1]], [1, [1,1,1,0]]]`.
struct LifeGradient {
  std::vector<std::pair<float, ColorRGBA>> keys;
  ColorRGBA Evaluate(float life) const;
};

enum class EmitShape { Point, Sphere, Cone, Box, Circle };

struct EmissionShape {
  EmitShape type = EmitShape::Point;
  float radius = 1;    // sphere, cone base, circle
  float angle = 25;    // cone half-angle, degrees
  float arc = 360;     // circle, degrees
  Vec3 size{1, 1, 1};  // box edges
  bool shell = false;  // sphere and circle: from the surface / rim only
  Vec3 position{0};    // offset in the effect object's frame
  Vec3 rotation{0};    // Euler degrees; cone, box and circle face +Z of this frame
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle of the effect's duration
  MinMaxFloat count{1, 1};
  int cycles = 1;         // how many times it fires per cycle of the effect
  float interval = 0.1f;  // seconds between those firings
};

enum class SimulationSpace { Local, World };

struct ParticleSettings {
  float duration = 1;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  MinMaxFloat startLifetime{1, 1};  // seconds
  MinMaxFloat startSpeed{1, 1};     // world units per second along the shape's direction
  MinMaxFloat startSize{0.5f, 0.5f};
  MinMaxFloat startRotation{0, 0};  // degrees
  MinMaxFloat rotationSpeed{0, 0};  // degrees per second
  MinMaxColor startColor;
  Vec3 gravity{0};  // acceleration; a number n in JSON means (0, -9.81 n, 0)
  float drag = 0;   // fraction of speed lost per second
  float rate = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  EmissionShape shape;
  LifeCurve sizeOverLifetime;
  LifeGradient colorOverLifetime;
  SimulationSpace space = SimulationSpace::Local;
  int maxParticles = 1000;
  std::string texture;    // PNG resource path of the quads; empty: a soft white dot
  bool additive = false;  // quads add light (sparks, glows) instead of covering what is behind
  uint32_t seed = 0;      // 0: the next seed of the world's particle step

  // Reads the fields present in `json` (engine::SettingsReader: a malformed one is one line and
  // keeps its value).
  void Read(const nlohmann::json& json);
};

}  // namespace engine
