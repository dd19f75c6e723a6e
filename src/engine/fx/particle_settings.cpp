/*
 * Turns an effect's JSON into ParticleSettings and evaluates its random ranges and life curves.
 * Read passes each key to a FieldReader along with a small parse function, which checks type and
 * range and returns false on anything it does not accept. Parsing a curve or gradient also sorts
 * its keys, and both Evaluate methods rely on that order. Draw takes its randomness from the
 * caller's ParticleRandom, so results repeat for the same seed and the same order of draws.
 */
#include "engine/fx/particle_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/fx/particle_random.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kGravity = 9.81f;

class FieldReader {
 public:
  FieldReader(const json& json, const std::string& owner) : json_(json), owner_(owner) {}

  template <class T, class Parse>
  void Field(const char* key, T& out, Parse parse, const char* expected) {
    auto it = json_.find(key);
    if (it == json_.end()) return;
    // Parsing works on a copy and only a success is stored, so a parser may leave its output half
    // written. For "drag": -1 the copy becomes -1, ParseNonNegative returns false, and drag keeps
    // its old value.
    T value = out;
    if (parse(*it, value)) {
      out = value;
    } else {
      Log::Error(owner_ + ": " + key + ": expected " + expected);
    }
  }

 private:
  const json& json_;
  std::string owner_;
};

bool ParseFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

bool ParseNonNegative(const json& j, float& out) {
  return ParseFloat(j, out) && out >= 0;
}

bool ParseBool(const json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool ParseVec3(const json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Checks every element before writing out, so a failed try leaves it untouched. Three numbers get
// alpha 1.
bool ParseColor(const json& j, ColorRGBA& out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (const json& c : j) {
    if (!c.is_number()) return false;
  }
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() == 4 ? j[3].get<float>() : 1.0f};
  return true;
}

// A single number fills both ends, which Draw treats as a constant. A pair is not put in order:
// [8, 2] stays as written, and Range still draws between the two.
bool ParseMinMax(const json& j, MinMaxFloat& out) {
  if (j.is_number()) {
    out.min = out.max = j.get<float>();
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out.min = j[0].get<float>();
    out.max = j[1].get<float>();
    return true;
  }
  return false;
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
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
    out.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
  }
  // Evaluate needs ascending keys. The sort is stable, so two keys at one time keep their written
  // order and make a step: [[0, 1], [0.5, 1], [0.5, 0], [1, 0]] gives 1 up to 0.5 and 0 after it.
  std::stable_sort(out.keys.begin(), out.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

bool ParseGradient(const json& j, LifeGradient& out) {
  if (!j.is_array()) return false;
  out.keys.clear();
  for (const json& k : j) {
    ColorRGBA c;
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ParseColor(k[1], c)) return false;
    out.keys.emplace_back(k[0].get<float>(), c);
  }
  std::stable_sort(out.keys.begin(), out.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

// A number scales kGravity: 0.5 gives (0, -4.905, 0), and a negative one pulls particles upwards.
// An array is taken as the acceleration itself.
bool ParseGravity(const json& j, Vec3& out) {
  if (j.is_number()) {
    out = Vec3(0, -kGravity * j.get<float>(), 0);
    return true;
  }
  return ParseVec3(j, out);
}

bool ParseShapeType(const json& j, EmitShape& out) {
  static const std::pair<const char*, EmitShape> kNames[] = {
      {"point", EmitShape::Point}, {"sphere", EmitShape::Sphere}, {"cone", EmitShape::Cone},
      {"box", EmitShape::Box},     {"circle", EmitShape::Circle},
  };
  for (const auto& [name, shape] : kNames) {
    if (j == name) {
      out = shape;
      return true;
    }
  }
  return false;
}

// Fails only when the value is not an object. A bad field inside is logged by the nested reader
// and skipped, while its neighbours still apply.
bool ParseShape(const json& j, EmissionShape& out, const std::string& owner) {
  if (!j.is_object()) return false;
  FieldReader r(j, owner + ": shape");
  r.Field("type", out.type, ParseShapeType, "point, sphere, cone, box or circle");
  r.Field("radius", out.radius, ParseNonNegative, "a radius");
  r.Field("angle", out.angle, ParseFloat, "degrees");
  r.Field("arc", out.arc, ParseFloat, "degrees");
  r.Field("size", out.size, ParseVec3, "[x, y, z]");
  r.Field("shell", out.shell, ParseBool, "true or false");
  r.Field("position", out.position, ParseVec3, "[x, y, z]");
  r.Field("rotation", out.rotation, ParseVec3, "Euler degrees [x, y, z]");
  return true;
}

// Unlike in a shape, one bad field fails the burst, and with it the whole list. Missing keys keep
// their defaults, so {} is a valid burst.
bool ParseBurst(const json& j, ParticleBurst& out) {
  if (!j.is_object()) return false;
  if (auto it = j.find("time"); it != j.end() && !ParseNonNegative(*it, out.time)) return false;
  if (auto it = j.find("count"); it != j.end() && !ParseMinMax(*it, out.count)) return false;
  if (auto it = j.find("cycles"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int>() < 1) return false;
    out.cycles = it->get<int>();
  }
  if (auto it = j.find("interval"); it != j.end() && !ParseNonNegative(*it, out.interval)) {
    return false;
  }
  return true;
}

bool ParseBursts(const json& j, std::vector<ParticleBurst>& out) {
  if (!j.is_array()) return false;
  std::vector<ParticleBurst> bursts;
  for (const json& b : j) {
    ParticleBurst burst;
    if (!ParseBurst(b, burst)) return false;
    bursts.push_back(burst);
  }
  // The new list replaces the previous one rather than adding to it.
  out = std::move(bursts);
  return true;
}

bool ParseSpace(const json& j, SimulationSpace& out) {
  if (j == "local") {
    out = SimulationSpace::Local;
  } else if (j == "world") {
    out = SimulationSpace::World;
  } else {
    return false;
  }
  return true;
}

bool ParseMaxParticles(const json& j, int& out) {
  // Checked as 64 bits, so a number too large for an int is not cut down to one that passes. Both
  // 0 and 100000 are accepted; 10.0 is not, as it is not a JSON integer.
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 100000) return false;
  out = j.get<int>();
  return true;
}

bool ParseString(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

bool ParseSeed(const json& j, uint32_t& out) {
  // The wide read rejects -1 and 4294967296, which as 32 bits would wrap to 4294967295 and 0.
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > UINT32_MAX) {
    return false;
  }
  out = j.get<uint32_t>();
  return true;
}

}  // namespace

// A constant uses up no random number, so turning it into a range shifts the later draws from the
// same generator.
float MinMaxFloat::Draw(ParticleRandom& random) const {
  return min == max ? min : random.Range(min, max);
}

ColorRGBA MinMaxColor::Draw(ParticleRandom& random) const {
  if (min == max) return min;
  // One draw serves all channels, so the result lies on the line between the colours: 0.25 between
  // (1, 0, 0, 1) and (0, 0, 1, 1) gives (0.75, 0, 0.25, 1).
  return Lerp(min, max, random.Value());
}

// Finds the first key at or after life and interpolates from the one before it; outside the keys
// the end values hold. With keys (0.2, 2) and (0.6, 4), life 0.3 gives 2 + 2 * 0.1 / 0.4 = 2.5.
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

// Fields missing from the JSON stay as they are, so a second Read on the same settings overrides
// only what it names.
void ParticleSettings::Read(const nlohmann::json& json, const std::string& owner) {
  FieldReader r(json, owner);
  r.Field("duration", duration, ParseNonNegative, "seconds");
  r.Field("looping", looping, ParseBool, "true or false");
  r.Field("playOnAwake", playOnAwake, ParseBool, "true or false");
  r.Field("startDelay", startDelay, ParseNonNegative, "seconds");
  r.Field("startLifetime", startLifetime, ParseMinMax, "seconds or [min, max]");
  r.Field("startSpeed", startSpeed, ParseMinMax, "a number or [min, max]");
  r.Field("startSize", startSize, ParseMinMax, "a number or [min, max]");
  r.Field("startRotation", startRotation, ParseMinMax, "degrees or [min, max]");
  r.Field("rotationSpeed", rotationSpeed, ParseMinMax, "degrees per second or [min, max]");
  r.Field("startColor", startColor, ParseMinMaxColor, "[r, g, b, a] or two colours");
  r.Field("gravity", gravity, ParseGravity, "a multiplier or [x, y, z]");
  r.Field("drag", drag, ParseNonNegative, "a fraction per second");
  r.Field("rate", rate, ParseNonNegative, "particles per second");
  r.Field("bursts", bursts, ParseBursts,
          "a list of {\"time\", \"count\", \"cycles\", \"interval\"}");
  r.Field(
      "shape", shape,
      [&](const nlohmann::json& j, EmissionShape& s) { return ParseShape(j, s, owner); },
      "an object");
  r.Field("sizeOverLifetime", sizeOverLifetime, ParseCurve, "[[life, size], ...]");
  r.Field("colorOverLifetime", colorOverLifetime, ParseGradient, "[[life, [r, g, b, a]], ...]");
  r.Field("space", space, ParseSpace, "local or world");
  r.Field("maxParticles", maxParticles, ParseMaxParticles, "a count up to 100000");
  r.Field("texture", texture, ParseString, "a resource path");
  r.Field("additive", additive, ParseBool, "true or false");
  r.Field("seed", seed, ParseSeed, "a whole number");
}

}  // namespace engine
