#include "anim.h"

#include <algorithm>
#include <cmath>

namespace courses {
namespace {

J KeyValue(const Key& key) {
  if (key.value.size() == 1) return key.value[0] > 0.5;
  J v = J::array();
  for (double d : key.value) v.push_back(R(d));
  return v;
}

std::vector<double> Sample(const Channel& channel, double t) {
  const std::vector<Key>& keys = channel.keys;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const double f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
    std::vector<double> out(a.value.size());
    for (size_t k = 0; k < out.size(); ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
    if (channel.property == "visibility") out = f < 1 ? a.value : b.value;
    return out;
  }
  return keys.back().value;
}

}  // namespace

J ClipJson(const Clip& clip) {
  J j = J::object();
  j["length"] = R(clip.length);
  j["loop"] = clip.loop;
  j["channels"] = J::array();
  for (const Channel& c : clip.channels) {
    J keys = J::array();
    for (const Key& k : c.keys) keys.push_back(J::array({R(k.time), KeyValue(k)}));
    j["channels"].push_back({{"path", c.path}, {"property", c.property}, {"keys", keys}});
  }
  if (!clip.events.empty()) {
    j["events"] = J::array();
    for (const ClipEvent& e : clip.events) {
      j["events"].push_back({{"time", R(e.time)}, {"name", e.name}});
    }
  }
  return j;
}

Clip Shifted(const Clip& clip, double offset) {
  Clip out = clip;
  const double length = clip.length;
  offset = std::fmod(offset, length);
  if (offset <= 0) return out;
  for (Channel& channel : out.channels) {
    const Channel& source = *std::find_if(
        clip.channels.begin(), clip.channels.end(),
        [&](const Channel& c) { return c.path == channel.path && c.property == channel.property; });
    // The new loop's start is the old loop's `length - offset`.
    const std::vector<double> wrap = Sample(source, length - offset);
    channel.keys.clear();
    channel.keys.push_back({0, wrap});
    for (const Key& k : source.keys) {
      const double t = k.time + offset;
      if (t < length) channel.keys.push_back({t, k.value});
    }
    for (const Key& k : source.keys) {
      const double t = k.time + offset - length;
      if (t > 0 && t < length) channel.keys.push_back({t, k.value});
    }
    channel.keys.push_back({length, wrap});
    std::stable_sort(channel.keys.begin(), channel.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
  }
  for (ClipEvent& e : out.events) e.time = std::fmod(e.time + offset, length);
  return out;
}

J LoopController(const std::string& clipPath) {
  J c = J::object();
  c["defaultState"] = "Loop";
  c["states"] = J::array({{{"name", "Loop"}, {"clip", clipPath}, {"loop", true}}});
  return c;
}

std::string ObstacleController(const std::string& kind, int phase) {
  return std::string(kAnimFolder) + "/AC_" + kind + "_P" + std::to_string(phase);
}

namespace {

// A mallet on an arm, up, then slammed down onto the lane (the strike fires "HammerEffect"),
// held, and lifted again. The arm turns about X from pointing up to pointing along -Z.
Clip HammerClip() {
  Clip c;
  c.length = 3.0;
  c.channels.push_back({"Arm",
                        "rotation",
                        {{0, {0, 0, 0}},
                         {1.3, {0, 0, 0}},
                         {1.62, {-90, 0, 0}},
                         {1.7, {-86, 0, 0}},
                         {1.78, {-90, 0, 0}},
                         {2.2, {-90, 0, 0}},
                         {3.0, {0, 0, 0}}}});
  c.events.push_back({1.62, "HammerEffect"});
  return c;
}

// A bar turning round a post at the lane's edge, a whole turn per loop from `start` degrees
// (a turn does not shift like the other loops: its keys must keep counting up).
Clip SweeperClip(double start) {
  Clip c;
  c.length = 6.0;
  c.channels.push_back({"Arm", "rotation", {{0, {0, start, 0}}, {6.0, {0, start + 360, 0}}}});
  return c;
}

// A pillar that rises out of the floor, stays up, and sinks again.
Clip PopperClip() {
  Clip c;
  c.length = 3.2;
  c.channels.push_back({"Pillar",
                        "position",
                        {{0, {0, -1.5, 0}},
                         {1.2, {0, -1.5, 0}},
                         {1.45, {0, 0, 0}},
                         {2.4, {0, 0, 0}},
                         {2.8, {0, -1.5, 0}},
                         {3.2, {0, -1.5, 0}}}});
  return c;
}

// The coin spins on the spot. The pickup throws it out of the runner's way at once: small within
// a frame, off to the screen's right (+Z, the course runs along -X) and up, towards the HUD's
// coin count, spinning fast, gone when the clip ends (its length keeps the coin's hiding time).
Clip CoinSpin() {
  Clip c;
  c.length = 1.6;
  c.channels.push_back({"Model", "rotation", {{0, {90, 0, 0}}, {1.6, {90, 360, 0}}}});
  return c;
}

Clip CoinGet() {
  Clip c;
  c.length = 0.45;
  c.loop = false;
  c.channels.push_back(
      {"Model", "position", {{0, {0, 0, 0}}, {0.05, {-0.2, 0.7, 1.3}}, {0.45, {-1.5, 2.8, 3.2}}}});
  c.channels.push_back({"Model", "rotation", {{0, {90, 0, 0}}, {0.45, {90, 1080, 0}}}});
  c.channels.push_back({"Model",
                        "scale",
                        {{0, {1, 1, 1}},
                         {0.03, {0.35, 0.35, 0.35}},
                         {0.3, {0.3, 0.3, 0.3}},
                         {0.45, {0.05, 0.05, 0.05}}}});
  c.channels.push_back({"Model", "visibility", {{0, {1}}, {0.44, {1}}, {0.45, {0}}}});
  return c;
}

J CoinController() {
  J c = J::object();
  c["parameters"] = {{"triggers", J::array({"Default", "GetCoin"})}};
  c["defaultState"] = "Default";
  c["states"] = J::array({
      {{"name", "Default"}, {"clip", std::string(kAnimFolder) + "/Coin_Spin"}, {"loop", true}},
      {{"name", "GetCoin"}, {"clip", std::string(kAnimFolder) + "/Coin_Get"}, {"loop", false}},
  });
  c["anyState"] = J::array({
      {{"to", "Default"},
       {"when", J::array({{{"trigger", "Default"}}})},
       {"duration", 0},
       {"canTransitionToSelf", true}},
      {{"to", "GetCoin"},
       {"when", J::array({{{"trigger", "GetCoin"}}})},
       {"duration", 0},
       {"canTransitionToSelf", true}},
  });
  return c;
}

}  // namespace

std::vector<AssetFile> PartAnimations() {
  std::vector<AssetFile> files;
  const std::string folder = kAnimFolder;
  const std::pair<const char*, Clip> loops[] = {
      {"Hammer", HammerClip()},
      {"Popper", PopperClip()},
  };
  for (const auto& [kind, clip] : loops) {
    for (int phase = 0; phase < kPhases; ++phase) {
      const std::string clipPath = folder + "/" + kind + "_P" + std::to_string(phase);
      files.push_back({clipPath, ClipJson(Shifted(clip, clip.length * phase / kPhases))});
      files.push_back({ObstacleController(kind, phase), LoopController(clipPath)});
    }
  }
  for (int phase = 0; phase < kPhases; ++phase) {
    const std::string clipPath = folder + "/Sweeper_P" + std::to_string(phase);
    files.push_back({clipPath, ClipJson(SweeperClip(360.0 * phase / kPhases))});
    files.push_back({ObstacleController("Sweeper", phase), LoopController(clipPath)});
  }
  files.push_back({folder + "/Coin_Spin", ClipJson(CoinSpin())});
  files.push_back({folder + "/Coin_Get", ClipJson(CoinGet())});
  files.push_back({folder + "/AC_Coin", CoinController()});
  return files;
}

}  // namespace courses
