/*
 * Builds each effect as a JSON object tree and pairs it with the asset path it is saved under.
 * One-shot systems start from Burst, while the looping ones and the confetti fill in their members
 * by hand, with nested values from Range, Curve, Fade and Shape. Effect and Child then attach the
 * finished systems to a root or to an object below it. The makers keep no state, so one effect can
 * be changed alone, except that goal and victory both go through Confetti.
 */
#include "effects.h"

#include "scene.h"

namespace courses {
namespace {

J Range(double a, double b) {
  return J::array({R(a), R(b)});
}

// Points are written in the order given, without sorting, so callers list them by rising time from
// 0 to 1.
J Curve(std::initializer_list<std::pair<double, double>> points) {
  J c = J::array();
  for (const auto& [t, v] : points) c.push_back(J::array({R(t), R(v)}));
  return c;
}

// Keeps the colour up to 0.6 of the lifetime, then takes its alpha (index 3) to 0 at the end. It
// needs one colour of four numbers: given a pair of colours, the write to index 3 would extend the
// array instead of failing.
J Fade(J colour) {
  J faded = colour;
  faded[3] = 0;
  return J::array({J::array({0, colour}), J::array({0.6, colour}), J::array({1, faded})});
}

// A one-shot burst: `count` particles at once.
J Burst(int low, int high, J lifetime, J speed, J size, J colour, J shape, double gravity) {
  // With a rate of 0 the particles come from the single burst at time 0. Lifetime, speed and size
  // are JSON values so that a caller can pass either one number (0.18 for the impact flash) or a
  // Range pair.
  J p = {{"type", "ParticleSystem"},
         {"duration", 0.6},
         {"looping", false},
         {"playOnAwake", false},
         {"rate", 0}};
  p["bursts"] = J::array({{{"time", 0}, {"count", J::array({low, high})}}});
  p["startLifetime"] = std::move(lifetime);
  p["startSpeed"] = std::move(speed);
  p["startSize"] = std::move(size);
  p["startRotation"] = Range(0, 360);
  p["startColor"] = colour;
  // A colour may be one [r, g, b, a] or a pair of them, told apart by whether its first element is
  // an array. Fade takes only one, so a pair hands over its first: the impact stars fade with [1,
  // 1, 1, 1]. The colour is read again here, which is why the line above copies it rather than
  // moving it.
  p["colorOverLifetime"] = Fade(colour.is_array() && colour[0].is_array() ? colour[0] : colour);
  p["shape"] = std::move(shape);
  p["gravity"] = R(gravity);
  p["space"] = "world";
  // Has to stay above the largest count passed in, now 24 for the hammer dust.
  p["maxParticles"] = 64;
  return p;
}

J Shape(const char* type, double radius, V rotation = {}) {
  J s = {{"type", type}, {"radius", R(radius)}};
  // An unturned shape carries no rotation member at all.
  if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
    s["rotation"] = V3(rotation.x, rotation.y, rotation.z);
  }
  return s;
}

// An empty list leaves its member out, since AddComponent and AddChild create the arrays on first
// use; the dash root therefore has children but no components.
J Effect(const std::string& name, std::vector<J> systems, std::vector<J> children = {}) {
  J root = Object(name);
  for (J& s : systems) AddComponent(root, std::move(s));
  for (J& c : children) AddChild(root, std::move(c));
  return root;
}

J Child(const std::string& name, V position, std::vector<J> systems) {
  J o = Object(name, position);
  for (J& s : systems) AddComponent(o, std::move(s));
  return o;
}

// Up is +Z of a shape turned by -90 about X.
const V kUp{-90, 0, 0};
// A circle lying on the floor.
const V kFlat{90, 0, 0};

J Impact() {
  J stars = Burst(14, 18, Range(0.25, 0.45), Range(4, 7), Range(0.25, 0.45),
                  J::array({Rgba(1, 1, 1), Rgba(1, 0.92, 0.35)}), Shape("sphere", 0.2), 0.6);
  stars["sizeOverLifetime"] = Curve({{0, 1}, {1, 0}});
  // One motionless particle whose growth comes entirely from the size curve below.
  J flash = Burst(1, 1, 0.18, 0, 2.2, Rgba(1, 0.95, 0.7, 0.9), Shape("point", 0), 0);
  flash["sizeOverLifetime"] = Curve({{0, 0.4}, {0.3, 1}, {1, 1.2}});
  flash["additive"] = true;
  return Effect("Eff_Impact_001", {std::move(flash)},
                {Child("Stars", {0, 0.8, 0}, {std::move(stars)})});
}

J GetCoin() {
  J sparkle = Burst(12, 16, Range(0.35, 0.6), Range(2.5, 4.5), Range(0.15, 0.3),
                    J::array({Rgba(1, 0.85, 0.2), Rgba(1, 1, 0.7)}), Shape("cone", 0.2, kUp), 1.0);
  // Shape takes no angle, so cones get theirs here, before the system is moved into the effect.
  sparkle["shape"]["angle"] = 35;
  sparkle["sizeOverLifetime"] = Curve({{0, 1}, {1, 0.2}});
  J ring = Burst(1, 1, 0.3, 0, 1.6, Rgba(1, 0.95, 0.5, 0.8), Shape("point", 0), 0);
  ring["sizeOverLifetime"] = Curve({{0, 0.3}, {1, 1.4}});
  ring["additive"] = true;
  return Effect("Eff_GetCoin_001", {std::move(sparkle), std::move(ring)});
}

J HammerStrike() {
  J dust = Burst(18, 24, Range(0.5, 0.8), Range(2.5, 4), Range(0.5, 0.8),
                 J::array({Rgba(0.92, 0.88, 0.8, 0.9), Rgba(0.8, 0.74, 0.66, 0.9)}),
                 Shape("circle", 0.8, kFlat), -0.15);
  dust["sizeOverLifetime"] = Curve({{0, 0.6}, {1, 1.6}});
  dust["drag"] = 3;
  // The chips need a child object because they start 0.2 above the dust, and a system has no
  // position of its own.
  J chips = Burst(8, 12, Range(0.4, 0.7), Range(3, 6), Range(0.12, 0.22),
                  J::array({Rgba(1, 0.75, 0.3), Rgba(1, 1, 1)}), Shape("cone", 0.5, kUp), 2.0);
  chips["shape"]["angle"] = 40;
  return Effect("Eff_Hammer_001", {std::move(dust)},
                {Child("Chips", {0, 0.2, 0}, {std::move(chips)})});
}

// Looping ripples at the runner's feet: part of the racer, never started or stopped by code.
J Dash() {
  // Written out by hand because Burst fixes looping to false and the rate to 0. At 9 particles a
  // second living up to 0.6 s, about 5 exist at once, well under the limit of 32.
  J ripples = {{"type", "ParticleSystem"},
               {"duration", 1},
               {"looping", true},
               {"playOnAwake", true},
               {"rate", 9}};
  ripples["startLifetime"] = Range(0.4, 0.6);
  ripples["startSpeed"] = Range(0.2, 0.5);
  ripples["startSize"] = Range(0.35, 0.5);
  ripples["startColor"] = Rgba(0.85, 0.95, 1, 0.7);
  ripples["colorOverLifetime"] = Fade(Rgba(0.85, 0.95, 1, 0.7));
  ripples["sizeOverLifetime"] = Curve({{0, 0.5}, {1, 1.8}});
  ripples["shape"] = Shape("circle", 0.25, kFlat);
  ripples["gravity"] = 0;
  // World space lets ripples stay where they appeared while the runner moves on.
  ripples["space"] = "world";
  ripples["maxParticles"] = 32;
  // The root is a bare holder; the system sits in a child raised 0.05 so that the ripples do not
  // coincide with the floor.
  return Effect("Eff_Dash_001", {}, {Child("Eff_Ripples_001", {0, 0.05, 0}, {std::move(ripples)})});
}

// The bow wave of a belly slide: played while the racer slides.
J Wave() {
  J spray = {{"type", "ParticleSystem"},
             {"duration", 1},
             {"looping", true},
             {"playOnAwake", false},
             {"rate", 36}};
  spray["startLifetime"] = Range(0.3, 0.55);
  spray["startSpeed"] = Range(2, 3.5);
  spray["startSize"] = Range(0.25, 0.45);
  spray["startColor"] = J::array({Rgba(0.75, 0.9, 1, 0.85), Rgba(1, 1, 1, 0.85)});
  // The start colour is a pair here, so the fade gets a single colour of its own.
  spray["colorOverLifetime"] = Fade(Rgba(0.85, 0.95, 1, 0.85));
  spray["sizeOverLifetime"] = Curve({{0, 0.6}, {1, 1.3}});
  // Turning by -60 instead of the -90 of kUp leans the cone 30 degrees away from vertical.
  spray["shape"] = {{"type", "cone"}, {"radius", 0.3}, {"angle", 55}, {"rotation", V3(-60, 0, 0)}};
  spray["gravity"] = 1.2;
  spray["space"] = "world";
  spray["maxParticles"] = 64;
  return Effect("Eff_Wave_001", {std::move(spray)});
}

// Serves two effects: the goal passes rate 0 and no looping, which leaves just the opening burst,
// while victory passes rate 10 and loops.
J Confetti(const char* name, double rate, bool looping) {
  J c = {{"type", "ParticleSystem"},
         {"duration", 2},
         {"looping", looping},
         {"playOnAwake", false},
         {"rate", R(rate)}};
  c["bursts"] = J::array({{{"time", 0}, {"count", J::array({40, 50})}}});
  c["startLifetime"] = Range(1.4, 2.2);
  c["startSpeed"] = Range(5, 8);
  c["startSize"] = Range(0.18, 0.3);
  c["startRotation"] = Range(0, 360);
  c["rotationSpeed"] = Range(-360, 360);
  c["startColor"] = J::array({Rgba(1, 0.3, 0.4), Rgba(0.3, 0.7, 1)});
  // Opacity holds until 0.8 of the lifetime, later than the 0.6 that Fade would give.
  c["colorOverLifetime"] = J::array({J::array({0, Rgba(1, 1, 1)}), J::array({0.8, Rgba(1, 1, 1)}),
                                     J::array({1, Rgba(1, 1, 1, 0)})});
  c["shape"] = {{"type", "cone"}, {"radius", 0.4}, {"angle", 30}, {"rotation", V3(kUp.x, 0, 0)}};
  c["gravity"] = 0.35;
  c["drag"] = 0.6;
  c["space"] = "world";
  // Leaves room for the looping use: two overlapping bursts of 50 plus 10 x 2.2 s = 22 from the
  // rate make 122.
  c["maxParticles"] = 160;
  return Effect(name, {std::move(c)});
}

J Victory() {
  J stars = {{"type", "ParticleSystem"},
             {"duration", 1.5},
             {"looping", true},
             {"playOnAwake", false},
             {"rate", 14}};
  stars["bursts"] = J::array({{{"time", 0}, {"count", J::array({16, 20})}}});
  stars["startLifetime"] = Range(0.8, 1.2);
  stars["startSpeed"] = Range(1.5, 2.5);
  stars["startSize"] = Range(0.3, 0.5);
  stars["startColor"] = J::array({Rgba(1, 0.85, 0.2), Rgba(1, 1, 0.6)});
  stars["colorOverLifetime"] = Fade(Rgba(1, 0.9, 0.3));
  stars["sizeOverLifetime"] = Curve({{0, 0.3}, {0.3, 1}, {1, 0}});
  stars["shape"] = {
      {"type", "circle"}, {"radius", 1.1}, {"shell", true}, {"rotation", V3(kFlat.x, 0, 0)}};
  stars["gravity"] = -0.25;
  stars["additive"] = true;
  stars["maxParticles"] = 80;
  J root = Effect("Eff_Victory_001", {std::move(stars)});
  J confetti = Confetti("Confetti", 10, true);
  // Confetti returns a complete object and takes no position, so the placement is added before it
  // becomes a child.
  confetti["transform"] = {{"position", V3(0, 1.5, 0)}};
  AddChild(root, std::move(confetti));
  return root;
}

}  // namespace

// Paths are relative to the assets folder and have no extension; Write in main.cpp adds ".json".
std::vector<AssetFile> EffectTemplates() {
  return {
      {"Prefab/Effect/Eff_Impact_001", Impact()},
      {"Prefab/Effect/Eff_GetCoin_001", GetCoin()},
      {"Prefab/Effect/Eff_Hammer_001", HammerStrike()},
      {"Prefab/Effect/Eff_Dash_001", Dash()},
      {"Prefab/Effect/Eff_Wave_001", Wave()},
      {"Prefab/Effect/Eff_Goal_001", Confetti("Eff_Goal_001", 0, false)},
      {"Prefab/Effect/Eff_Victory_001", Victory()},
  };
}

}  // namespace courses
