/*
 * Turns a particle effect's JSON into ParticleSettings and evaluates the values that vary per
 * particle or over a life. ParticleSettings::Read hands fields to a SettingsReader, with a parse
 * function from the unnamed namespace where a field has several spellings, such as a number or a
 * pair. Those that take raw JSON return false for a form they do not accept. Later the Draw
 * methods pick values from the effect's generator as a particle is born, and the Evaluate methods
 * interpolate between keys, relying on the sorting done while parsing.
 */
#include "engine/fx/particle_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/settings_reader.h"
#include "engine/fx/particle_random.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kGravity = 9.81f;

// Parts of the shapes below: a number, a colour, a point, as every setting reads them.
bool ParseFloat(const json& j, float& out) {
  return SettingsReader::Parse(j, out);
}

bool ParseNonNegative(const json& j, float& out) {
  return SettingsReader::Parse(j, out, AtLeast(0));
}

bool ParseColor(const json& j, ColorRGBA& out) {
  return SettingsReader::Parse(j, out);
}

// A lone number sets both ends, so 5 becomes min 5 and max 5, which Draw treats as a constant. A
// pair keeps its order as written.
bool ParseMinMax(const json& j, MinMaxFloat& out) {
  float value = 0;
  if (ParseFloat(j, value)) {
    out.min = out.max = value;
    return true;
  }
  Vec2 range;
  if (!SettingsReader::Parse(j, range)) return false;
  out.min = range.x;
  out.max = range.y;
  return true;
}

bool ParseMinMaxColor(const json& j, MinMaxColor& out) {
  if (ParseColor(j, out.min)) {
    out.max = out.min;
    return true;
  }
  return j.is_array() && j.size() == 2 && ParseColor(j[0], out.min) && ParseColor(j[1], out.max);
}

bool ParseCurve(const json& j, LifeCurve& out) {
  if (!j.is_array()) return false;
  out.keys.clear();
  for (const json& k : j) {
    Vec2 key;
    if (!SettingsReader::Parse(k, key)) return false;
    out.keys.emplace_back(key.x, key.y);
  }
  // Evaluate walks the keys in ascending life, so they are sorted here whatever order the template
  // has. Stability keeps keys of equal life as written, which decides the direction of a sudden
  // step.
  std::stable_sort(out.keys.begin(), out.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

bool ParseGradient(const json& j, LifeGradient& out) {
  if (!j.is_array()) return false;
  out.keys.clear();
  for (const json& k : j) {
    float life = 0;
    ColorRGBA c;
    if (!k.is_array() || k.size() != 2 || !ParseFloat(k[0], life) || !ParseColor(k[1], c)) {
      return false;
    }
    out.keys.emplace_back(life, c);
  }
  std::stable_sort(out.keys.begin(), out.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

bool ParseGravity(const json& j, Vec3& out) {
  float scale = 0;
  if (ParseFloat(j, scale)) {
    // A multiplier of 0.5 gives (0, -4.905, 0).
    out = Vec3(0, -kGravity * scale, 0);
    return true;
  }
  return SettingsReader::Parse(j, out);
}

constexpr Choice<EmitShape> kShapes[] = {
    {"point", EmitShape::Point}, {"sphere", EmitShape::Sphere}, {"cone", EmitShape::Cone},
    {"box", EmitShape::Box},     {"circle", EmitShape::Circle},
};

bool ParseShape(const SettingsReader& r, EmissionShape& out) {
  r.Read("type", out.type, kShapes);
  r.Read("radius", out.radius, AtLeast(0));
  r.Read("angle", out.angle);  // degrees
  r.Read("arc", out.arc);      // degrees
  r.Read("size", out.size);
  r.Read("shell", out.shell);
  r.Read("position", out.position);
  r.Read("rotation", out.rotation);  // Euler degrees
  return true;
}

// Absent fields keep the defaults of ParticleBurst, so a time of 0.5 and a count of 20 alone fire
// 20 particles once. A field that is present but malformed rejects the burst.
bool ParseBurst(const json& j, ParticleBurst& out) {
  if (!j.is_object()) return false;
  if (auto it = j.find("time"); it != j.end() && !ParseNonNegative(*it, out.time)) return false;
  if (auto it = j.find("count"); it != j.end() && !ParseMinMax(*it, out.count)) return false;
  if (auto it = j.find("cycles");
      it != j.end() && !SettingsReader::Parse(*it, out.cycles, AtLeast(1))) {
    return false;
  }
  if (auto it = j.find("interval"); it != j.end() && !ParseNonNegative(*it, out.interval)) {
    return false;
  }
  return true;
}

bool ParseBursts(const json& j, std::vector<ParticleBurst>& out) {
  if (!j.is_array()) return false;
  // Collected apart and moved in at the end, so one bad burst leaves the previous list whole.
  std::vector<ParticleBurst> bursts;
  for (const json& b : j) {
    ParticleBurst burst;
    if (!ParseBurst(b, burst)) return false;
    bursts.push_back(burst);
  }
  out = std::move(bursts);
  return true;
}

bool ParseSeed(const json& j, uint32_t& out) {
  // The range is checked in 64 bits before narrowing, so -1 and 4294967296 are refused rather than
  // wrapped into another seed.
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > UINT32_MAX) {
    return false;
  }
  out = j.get<uint32_t>();
  return true;
}

}  // namespace

// A constant takes nothing from the generator, so turning it into a range shifts the draws that
// follow for the same seed.
float MinMaxFloat::Draw(ParticleRandom& random) const {
  return min == max ? min : random.Range(min, max);
}

// One draw serves the whole colour, so the result is a blend of the two and not a separate pick
// per channel.
ColorRGBA MinMaxColor::Draw(ParticleRandom& random) const {
  if (min == max) return min;
  return Lerp(min, max, random.Value());
}

// Finds the first key at or after life and interpolates from the one before; outside the keys the
// nearest end value holds. With keys (0, 1) and (1, 0), life 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
// Of two keys sharing a life, the first holds up to that life and the second takes over just after
// it.
float LifeCurve::Evaluate(float life) const {
  if (keys.empty()) return 1;
  if (life <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (life <= keys[i].first) {
      const auto& [t0, v0] = keys[i - 1];
      const auto& [t1, v1] = keys[i];
      return t1 > t0 ? v0 + (v1 - v0) * (life - t0) / (t1 - t0) : v1;
    }
  }
  return keys.back().second;
}

// Same walk as LifeCurve::Evaluate. AppendQuads skips this call for an empty gradient and uses the
// particle's colour as it is.
ColorRGBA LifeGradient::Evaluate(float life) const {
  if (keys.empty()) return {};
  if (life <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (life <= keys[i].first) {
      const auto& [t0, c0] = keys[i - 1];
      const auto& [t1, c1] = keys[i];
      return t1 > t0 ? Lerp(c0, c1, (life - t0) / (t1 - t0)) : c1;
    }
  }
  return keys.back().second;
}

// Writes over the current values, which lets ParticleSystem::Configure layer partial JSON over
// settings already in force.
void ParticleSettings::Read(const nlohmann::json& json) {
  const SettingsReader r(json);
  r.Read("duration", duration, AtLeast(0));  // seconds
  r.Read("looping", looping);
  r.Read("playOnAwake", playOnAwake);
  r.Read("startDelay", startDelay, AtLeast(0));  // seconds
  r.Read("startLifetime", startLifetime, ParseMinMax, "seconds or [min, max]");
  r.Read("startSpeed", startSpeed, ParseMinMax, "a number or [min, max]");
  r.Read("startSize", startSize, ParseMinMax, "a number or [min, max]");
  r.Read("startRotation", startRotation, ParseMinMax, "degrees or [min, max]");
  r.Read("rotationSpeed", rotationSpeed, ParseMinMax, "degrees per second or [min, max]");
  r.Read("startColor", startColor, ParseMinMaxColor, "[r, g, b, a] or two colours");
  r.Read("gravity", gravity, ParseGravity, "a multiplier or [x, y, z]");
  r.Read("drag", drag, AtLeast(0));  // a fraction per second
  r.Read("rate", rate, AtLeast(0));  // particles per second
  r.Read("bursts", bursts, ParseBursts,
         "a list of {\"time\", \"count\", \"cycles\", \"interval\"}");
  ParseShape(r.Object("shape"), shape);
  r.Read("sizeOverLifetime", sizeOverLifetime, ParseCurve, "[[life, size], ...]");
  r.Read("colorOverLifetime", colorOverLifetime, ParseGradient, "[[life, [r, g, b, a]], ...]");
  r.Read("space", space, {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}});
  // The lower bound matters to SetSettings, which casts this to size_t when trimming particles.
  r.Read("maxParticles", maxParticles, Between(0, 100000));
  r.Read("texture", texture);  // a resource path
  r.Read("additive", additive);
  r.Read("seed", seed, ParseSeed, "a whole number");
}

}  // namespace engine
