/*
 * Runs one particle effect: its play state, the birth of particles, their motion and the quads
 * they are drawn as. Enabling registers the effect with the world's ParticleSimulation, and
 * disabling takes it out. Simulate moves the living particles, then asks EmitDue how many are due
 * in the time just passed; Emit and EmitOne create them from SampleShape and the settings' draws.
 * AppendQuads turns the survivors into world-space quads. Random choices come from the effect's
 * own generator, so the order of draws is part of how a seeded effect looks.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/fx/particle_simulation.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// Burst firings one step may make per burst; more (a zero-length cycle) are dropped.
constexpr int kMaxBurstRepeats = 64;

// Uniform over the sphere: equal slices of z cover equal areas, so z and the angle can be drawn
// independently. The max keeps rounding from passing a negative number to sqrt.
Vec3 RandomDirection(ParticleRandom& random) {
  const float z = random.Range(-1, 1);
  const float phi = random.Range(0, 2 * kPi);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

struct ShapeSample {
  Vec3 position{0};
  Vec3 direction{0, 0, 1};
};

// A start position and direction in the shape's own frame (+Z forward).
ShapeSample SampleShape(const EmissionShape& shape, ParticleRandom& random) {
  ShapeSample s;
  switch (shape.type) {
    case EmitShape::Point:
      s.direction = RandomDirection(random);
      break;
    case EmitShape::Sphere: {
      s.direction = RandomDirection(random);
      // The cube root spreads points evenly by volume: a draw of 0.125 lands at half the radius,
      // which encloses an eighth of the ball.
      const float r = shape.shell ? shape.radius : shape.radius * std::cbrt(random.Value());
      s.position = s.direction * r;
      break;
    }
    case EmitShape::Cone: {
      const float f = std::sqrt(random.Value());  // uniform over the base disc
      const float phi = random.Range(0, 2 * kPi);
      const Vec3 around(std::cos(phi), std::sin(phi), 0);
      s.position = around * (f * shape.radius);
      // Directions spread with the distance from the axis, as from the cone's apex.
      const float tilt = f * shape.angle * kDegToRad;
      // Stays a unit vector, so startSpeed alone sets the speed. Halfway out (f = 0.5) with an
      // angle of 25 the tilt is 12.5 degrees.
      s.direction = around * std::sin(tilt) + Vec3(0, 0, std::cos(tilt));
      break;
    }
    // The direction keeps its default, +Z, wherever in the box the particle starts.
    case EmitShape::Box:
      s.position =
          Vec3(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)) *
          shape.size;
      break;
    case EmitShape::Circle: {
      const float phi = random.Value() * shape.arc * kDegToRad;
      // The square root evens out the density by area, as for the cone's base.
      const float r = shape.shell ? shape.radius : shape.radius * std::sqrt(random.Value());
      s.direction = Vec3(std::cos(phi), std::sin(phi), 0);
      s.position = s.direction * r;
      break;
    }
  }
  return s;
}

ColorRGBA Multiply(const ColorRGBA& a, const ColorRGBA& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Every effect on `object` and, with children, on its active descendants.
template <class Object, class Fn>
void WalkEffects(Object& object, bool withChildren, Fn& fn) {
  for (const auto& c : object.components()) {
    if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) fn(*p);
  }
  if (!withChildren) return;
  for (const auto& child : object.children()) {
    // An inactive child cuts off its whole subtree; the object the walk starts from is not tested.
    if (child->activeSelf()) WalkEffects(*child, true, fn);
  }
}

}  // namespace

void ParticleSystem::Configure(const nlohmann::json& settings) {
  // Starts from a copy of the current settings so that fields absent from the JSON keep their
  // values.
  ParticleSettings s = settings_;
  s.Read(settings);
  SetSettings(s);
}

void ParticleSystem::SetSettings(const ParticleSettings& settings) {
  settings_ = settings;
  // A seed of 0 leaves the generator where it is; Awake gives such an effect its seed.
  if (settings_.seed != 0) random_.Seed(settings_.seed);
  if (static_cast<int>(particles_.size()) > settings_.maxParticles) {
    particles_.resize(static_cast<size_t>(settings_.maxParticles));
  }
}

void ParticleSystem::Awake() {
  if (settings_.seed == 0) random_.Seed(ParticleSimulation::Of(gameObject().world()).NextSeed());
}

void ParticleSystem::OnEnable() {
  ParticleSimulation::Of(gameObject().world()).Add(this);
  if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // Find rather than Of, which would create the simulation just to leave it.
  if (ParticleSimulation* sim = ParticleSimulation::Find(gameObject().world())) sim->Remove(this);
  // A hidden effect is gone: nothing left to die out when it shows again.
  playing_ = emitting_ = false;
  particles_.clear();
}

// The simulation lists effects by raw pointer, so this one must leave before it is gone.
void ParticleSystem::OnDestroy() {
  OnDisable();
}

template <class Fn>
void ParticleSystem::ForEachEffect(bool withChildren, Fn fn) {
  WalkEffects(gameObject(), withChildren, fn);
}

// Restarts the clock, and with it the start delay and the bursts, but keeps particles that are
// still alive.
void ParticleSystem::Play(bool withChildren) {
  ForEachEffect(withChildren, [](ParticleSystem& p) {
    p.playing_ = p.emitting_ = true;
    p.time_ = 0;
    p.rateCarry_ = 0;
  });
}

// Ends emission only: Simulate goes on moving the remaining particles until they die. Clear is the
// reverse, removing particles without stopping emission.
void ParticleSystem::Stop(bool withChildren) {
  ForEachEffect(withChildren, [](ParticleSystem& p) { p.playing_ = p.emitting_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachEffect(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  auto check = [&alive](const ParticleSystem& p) {
    // An effect still waiting out its start delay counts as alive, since it is emitting though it
    // has no particles.
    alive = alive || p.emitting_ || !p.particles_.empty();
  };
  WalkEffects(gameObject(), withChildren, check);
  return alive;
}

// Works on a stopped effect too, because Simulate runs while any particle is left.
void ParticleSystem::Emit(int count) {
  const Mat4 toWorld = gameObject().transform().localToWorldMatrix();
  const Quat rotation = gameObject().transform().rotation();
  for (int i = 0; i < count; ++i) EmitOne(toWorld, rotation);
}

void ParticleSystem::EmitOne(const Mat4& toWorld, const Quat& worldRotation) {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  const EmissionShape& shape = settings_.shape;
  const ShapeSample s = SampleShape(shape, random_);
  const Quat shapeRotation = EulerDegrees(shape.rotation);
  Particle p;
  p.position = shape.position + shapeRotation * s.position;
  p.velocity = shapeRotation * s.direction * settings_.startSpeed.Draw(random_);
  // World-space particles are placed once, at birth, and no longer follow the object. Velocity
  // takes only its rotation, so the object's scale does not change their speed. Local ones stay in
  // its frame until AppendQuads.
  if (settings_.space == SimulationSpace::World) {
    p.position = Vec3(toWorld * Vec4(p.position, 1));
    p.velocity = worldRotation * p.velocity;
  }
  // The floor keeps AppendQuads from dividing an age by a zero lifetime.
  p.lifetime = std::max(settings_.startLifetime.Draw(random_), 1e-3f);
  p.size = settings_.startSize.Draw(random_);
  p.rotation = settings_.startRotation.Draw(random_) * kDegToRad;
  p.rotationSpeed = settings_.rotationSpeed.Draw(random_) * kDegToRad;
  p.color = settings_.startColor.Draw(random_);
  particles_.push_back(p);
}

// Takes times since Play and shifts them by the start delay into [lo, hi); nothing is due while hi
// is not above 0. Rate and bursts add up to one count, which is then cut to the room left.
void ParticleSystem::EmitDue(float from, float to) {
  const float duration = settings_.duration;
  const float lo = from - settings_.startDelay;
  float hi = to - settings_.startDelay;
  if (hi <= 0) return;
  if (!settings_.looping) hi = std::min(hi, duration);
  // Counted in floats and capped by the room left, so absurd rates or counts stay harmless.
  const float room = static_cast<float>(settings_.maxParticles - particleCount());
  float count = 0;
  if (settings_.rate > 0 && hi > std::max(lo, 0.0f)) {
    // Carries the fraction between steps: a rate of 10 at 60 steps a second adds about 0.17 each
    // time, so a particle comes roughly every sixth step. The clamp below stops a full effect from
    // building up a backlog.
    rateCarry_ += settings_.rate * (hi - std::max(lo, 0.0f));
    count = std::floor(std::min(rateCarry_, room + 1));
    rateCarry_ = std::clamp(rateCarry_ - count, 0.0f, 1.0f);
  }
  // Bursts whose firing time falls in [lo, hi): one at 0 fires in the first step after Play.
  const bool repeats = settings_.looping && duration > 0;
  for (const ParticleBurst& b : settings_.bursts) {
    for (int cycle = 0; cycle < b.cycles; ++cycle) {
      const float at = b.time + static_cast<float>(cycle) * b.interval;
      if (!settings_.looping && at > duration) break;
      // Skips straight to the first repeat not before lo. With a duration of 1, at = 0.5 and a
      // window of [2.25, 2.75), k is ceil(1.75) = 2, so the burst fires at 2.5 and the next, at
      // 3.5, ends the loop.
      float k = repeats ? std::max(0.0f, std::ceil((lo - at) / duration)) : 0.0f;
      for (int n = 0; n < kMaxBurstRepeats; ++n, ++k) {
        const float t = at + k * (repeats ? duration : 0.0f);
        if (t >= hi) break;
        if (t >= lo) count += std::max(0.0f, std::round(b.count.Draw(random_)));
        if (!repeats) break;
      }
    }
  }
  // The cut to room comes before the cast, so a huge float never reaches the int conversion.
  if (count >= 1) Emit(static_cast<int>(std::min(count, room)));
}

void ParticleSystem::Step(float dt) {
  Vec3 gravity = settings_.gravity;
  // Gravity is given in world directions, while local particles move in the object's frame, so it
  // is turned into that frame.
  if (settings_.space == SimulationSpace::Local && gravity != Vec3(0)) {
    gravity = gameObject().transform().InverseTransformDirection(gravity);
  }
  // A drag of 0.5 over 0.1 seconds keeps 0.95 of the velocity. The max stops a large drag or step
  // from reversing the motion.
  const float keep = std::max(0.0f, 1 - settings_.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so that one gets its step too. Particle
      // order is not preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
    ++i;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_ && particles_.empty()) return;
  // Before emission, so that particles born in this step are not aged or moved by it.
  Step(dt);
  if (emitting_) {
    // Each window begins where the last one ended, so a burst on the boundary fires once.
    const float from = time_;
    time_ += dt;
    EmitDue(from, time_);
    if (!settings_.looping && time_ >= settings_.startDelay + settings_.duration) {
      emitting_ = false;
    }
  }
  // Playing outlasts emission until the last particle has died.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AppendQuads(std::vector<SimulatedQuad>& out) const {
  if (particles_.empty()) return;
  const bool local = settings_.space == SimulationSpace::Local;
  const Mat4 toWorld = local ? gameObject().transform().localToWorldMatrix() : Mat4(1);
  for (const Particle& p : particles_) {
    // Below 1, since Step removes a particle once its age reaches its lifetime.
    const float life = p.age / p.lifetime;
    SimulatedQuad q;
    // Local particles use the object's transform as it is now, so they move along with it.
    q.position = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
    q.size = p.size * settings_.sizeOverLifetime.Evaluate(life);
    q.rotation = p.rotation;
    q.color = settings_.colorOverLifetime.keys.empty()
                  ? p.color
                  : Multiply(p.color, settings_.colorOverLifetime.Evaluate(life));
    // Points into this effect's settings, so the quad must not be used after the effect is gone.
    q.texture = &settings_.texture;
    q.additive = settings_.additive;
    out.push_back(q);
  }
}

}  // namespace engine
