/*
 * Builds keyframed clips from JSON text, samples their channels, and keeps loaded clips and
 * controllers in a per-World cache. JSON runs through ParseClip, CheckTimes and Finish in that
 * order: CheckTimes can only report keys out of order while they still are, and Finish then sorts
 * them. A glTF clip comes from the installed loader and gets just Finish here. Sampling relies on
 * Finish having sorted the keys and dropped channels without any. The Parse helpers hand errors
 * back as text or false, and FromBytes logs them.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/anim/animator_controller.h"
#include "engine/core/asset_caches.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"

namespace engine {
namespace {

using nlohmann::json;

// A World's clips and controllers (World::assets).
struct ClipCache {
  // Key: resource root and path, so tests on other roots never see stale clips. Only what
  // loaded is kept: a broken asset is tried (and named in the log) again by its next user.
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

// The glTF clip loader, installed once per process with the component types.
GltfClipLoader& GltfLoader() {
  // Created on the first call, so installing a loader does not depend on static initialisation
  // order. It stays empty until SetGltfClipLoader fills it, which LoadAnimationClip tests before
  // calling.
  static GltfClipLoader loader;
  return loader;
}

// The JSON name "rotation" means Euler degrees, while "quaternion" gives ClipProperty::Rotation.
// An unknown name returns false and leaves `out` alone.
bool ParseProperty(const std::string& name, ClipProperty& out) {
  static const std::pair<const char*, ClipProperty> kNames[] = {
      {"position", ClipProperty::Position},     {"rotation", ClipProperty::EulerRotation},
      {"quaternion", ClipProperty::Rotation},   {"scale", ClipProperty::Scale},
      {"visibility", ClipProperty::Visibility},
  };
  for (const auto& [text, property] : kNames) {
    if (name == text) {
      out = property;
      return true;
    }
  }
  return false;
}

// The accepted shape depends on the property: true or a number for visibility (true becomes x =
// 1), four numbers for a quaternion, three for the rest. So [1, 2, 3] is a valid position and [1,
// 2] is not. A failure may leave `out` half written, so callers must drop it.
bool ParseValue(const json& v, ClipProperty property, Vec4& out) {
  if (property == ClipProperty::Visibility) {
    if (v.is_boolean()) {
      out = Vec4(v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
      return true;
    }
    if (v.is_number()) {
      out = Vec4(v.get<float>(), 0, 0, 0);
      return true;
    }
    return false;
  }
  const size_t n = property == ClipProperty::Rotation ? 4 : 3;
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    out[static_cast<int>(i)] = v[i].get<float>();
  }
  if (property == ClipProperty::Rotation) {
    // Stored as (x, y, z, w) like glTF; normalised so that slerp stays well behaved.
    const float len = glm::length(out);
    // A zero quaternion names no rotation, and dividing by its length would fill the key with NaN.
    if (len <= 0) return false;
    out /= len;
  }
  return true;
}

// Returns an error text, or empty when the channel parsed.
std::string ParseChannel(const json& c, ClipChannel& out) {
  if (!c.is_object()) return "expected an object";
  if (auto it = c.find("path"); it != c.end()) {
    if (!it->is_string()) return "path: expected a string";
    out.path = it->get<std::string>();
  }
  // The property has to be known before the keys are read, because ParseValue picks the value's
  // shape by it.
  auto prop = c.find("property");
  if (prop == c.end() || !prop->is_string() ||
      !ParseProperty(prop->get<std::string>(), out.property)) {
    return "property: expected position, rotation, quaternion, scale or visibility";
  }
  if (auto it = c.find("interpolation"); it != c.end()) {
    // A value that is not a string compares unequal to both names and so ends in the error branch
    // too.
    if (*it == "linear") {
      out.interpolation = ClipInterpolation::Linear;
    } else if (*it == "step") {
      out.interpolation = ClipInterpolation::Step;
    } else {
      return "interpolation: expected linear or step";
    }
  }
  // Overrides even an explicit "linear": a flag has no values in between.
  if (out.property == ClipProperty::Visibility) out.interpolation = ClipInterpolation::Step;
  auto keys = c.find("keys");
  if (keys == c.end() || !keys->is_array() || keys->empty()) return "keys: expected a list";
  for (const json& k : *keys) {
    ClipKey key;
    // The array and size tests come first because the indexing after them needs both elements to
    // exist.
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || k[0].get<float>() < 0 ||
        !ParseValue(k[1], out.property, key.value)) {
      return "keys: expected [time, value] pairs with times of at least 0";
    }
    key.time = k[0].get<float>();
    out.keys.push_back(key);
  }
  return "";
}

// Each member is optional, so {} parses as a clip of length 0 without channels. Parsing stops at
// the first error with `clip` partly filled, and FromBytes then discards it.
std::string ParseClip(const json& root, AnimationClip& clip) {
  if (!root.is_object()) return "expected an object";
  if (auto it = root.find("length"); it != root.end()) {
    if (!it->is_number() || it->get<float>() < 0) return "length: expected seconds";
    clip.length = it->get<float>();
  }
  if (auto it = root.find("loop"); it != root.end()) {
    if (!it->is_boolean()) return "loop: expected true or false";
    clip.loop = it->get<bool>();
  }
  if (auto it = root.find("channels"); it != root.end()) {
    if (!it->is_array()) return "channels: expected a list";
    for (size_t i = 0; i < it->size(); ++i) {
      ClipChannel channel;
      std::string error = ParseChannel((*it)[i], channel);
      if (!error.empty()) return "channels[" + std::to_string(i) + "]: " + error;
      clip.channels.push_back(std::move(channel));
    }
  }
  if (auto it = root.find("events"); it != root.end()) {
    if (!it->is_array()) return "events: expected a list";
    for (const json& e : *it) {
      // The contains() tests must precede the indexing: operator[] on a const json object requires
      // the key to exist.
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
          e["time"].get<float>() < 0 || !e.contains("name") || !e["name"].is_string()) {
        return "events: expected {\"time\": seconds, \"name\": text}";
      }
      clip.events.push_back({e["time"].get<float>(), e["name"].get<std::string>()});
    }
  }
  return "";
}

// The longest a clip may run (seconds): a longer one is a typing slip, and its normalised time
// would stand still.
constexpr float kMaxClipSeconds = 3600;

// Keys and events in time order, and no time beyond kMaxClipSeconds: mended with one line each.
void CheckTimes(AnimationClip& clip, std::string_view path) {
  bool unsorted = false;
  bool clamped = clip.length > kMaxClipSeconds;
  clip.length = std::min(clip.length, kMaxClipSeconds);
  const auto clamp = [&](float& time) {
    if (time > kMaxClipSeconds) clamped = true, time = kMaxClipSeconds;
  };
  for (ClipChannel& c : clip.channels) {
    for (size_t i = 0; i < c.keys.size(); ++i) {
      // Clamping comes before the comparison, so keys at 5000 and 4000 s both become 3600 and are
      // reported as clamped, not as unsorted.
      clamp(c.keys[i].time);
      if (i > 0 && c.keys[i].time < c.keys[i - 1].time) unsorted = true;
    }
  }
  for (size_t i = 0; i < clip.events.size(); ++i) {
    clamp(clip.events[i].time);
    if (i > 0 && clip.events[i].time < clip.events[i - 1].time) unsorted = true;
  }
  const std::string where = "Animation clip \"" + std::string(path) + "\": ";
  if (unsorted) Log::Error(where + "keys or events out of time order; sorted");
  if (clamped) {
    Log::Error(where + "times beyond " + std::to_string(static_cast<int>(kMaxClipSeconds)) +
               " s; clamped");
  }
}

std::string CacheKey(std::string_view path) {
  return Resources::Root() + "|" + std::string(path);
}

}  // namespace

// Needs at least one key and keys in time order. With keys x = 0 at 0 s and x = 10 at 2 s, a time
// of 0.5 gives f = 0.25 and x = 2.5. Where two keys share a time, the later one in the list wins
// at that time, which makes a jump.
Vec4 ClipChannel::Sample(float time) const {
  if (keys.size() == 1 || !(time > keys.front().time)) return keys.front().value;  // NaN too
  if (time >= keys.back().time) return keys.back().value;
  // First key after `time`; clips have few keys per channel, but glTF bakes may have many.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
  // The early returns leave only times strictly between the first and last key, so `next` is
  // neither begin() nor end() and has a key before it.
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  if (interpolation == ClipInterpolation::Step || b.time <= a.time) return a.value;
  const float f = (time - a.time) / (b.time - a.time);
  if (property == ClipProperty::Rotation) {
    // Quat's constructor takes w first, whereas the key stores it last.
    const Quat qa(a.value.w, a.value.x, a.value.y, a.value.z);
    const Quat qb(b.value.w, b.value.x, b.value.y, b.value.z);
    const Quat q = glm::slerp(qa, qb, f);
    return Vec4(q.x, q.y, q.z, q.w);
  }
  return a.value + (b.value - a.value) * f;
}

Vec4 ClipChannel::PoseAt(float time) const {
  // The bits of the time (std::bit_cast is missing from the web build's libc++ 13).
  uint32_t bits = 0;
  std::memcpy(&bits, &time, sizeof bits);
  // Comparing bits lets a NaN time hit the memo as well, since NaN never equals itself. The memo
  // is unsynchronised state inside a shared clip and does not notice edited keys, so calls on one
  // clip must not overlap between threads and the keys must stay fixed after the first call.
  if (memo.valid && memo.timeBits == bits) return memo.value;
  Vec4 v = Sample(time);
  // Conversion follows the interpolation on purpose: halfway from 0 to 360 degrees is 180, while
  // converting the keys first would make both ends the same rotation and lose the spin.
  if (property == ClipProperty::EulerRotation) {
    const Quat q = EulerDegrees(Vec3(v));
    v = Vec4(q.x, q.y, q.z, q.w);
  }
  memo = {true, bits, v};
  return v;
}

const std::vector<std::string>& AnimationClip::Extensions() {
  static const std::vector<std::string> extensions{".json"};
  return extensions;
}

// The length only grows: 1 s with a last key at 2 s becomes 2 s, and 3 s stays 3 s. The stable
// sorts keep file order among equal times. Running it again changes nothing, so a loader may hand
// over a clip that is already finished.
void AnimationClip::Finish() {
  float last = 0;
  for (ClipChannel& c : channels) {
    std::stable_sort(c.keys.begin(), c.keys.end(),
                     [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  if (!events.empty()) last = std::max(last, events.back().time);
  length = std::max(length, last);
  // Sample reads keys.front(), so a channel without keys must not remain. Removal shifts channel
  // indices, which Animator::Bind records, so it has to happen before a clip is played.
  channels.erase(std::remove_if(channels.begin(), channels.end(),
                                [](const ClipChannel& c) { return c.keys.empty(); }),
                 channels.end());
}

std::shared_ptr<AnimationClip> AnimationClip::FromBytes(std::string bytes, std::string_view path) {
  // With exceptions turned off, a syntax error yields a discarded value, which is tested below.
  const json root = json::parse(bytes, nullptr, false);
  auto clip = std::make_shared<AnimationClip>();
  const std::string error =
      root.is_discarded() ? std::string("not valid JSON") : ParseClip(root, *clip);
  if (!error.empty()) {
    Log::Error("Animation clip \"" + std::string(path) + "\": " + error);
    return nullptr;
  }
  CheckTimes(*clip, path);
  clip->Finish();
  // Such a clip is still returned; Animator::StateLength gives it a tiny length to divide by.
  if (!(clip->length > 0)) {
    Log::Error("Animation clip \"" + std::string(path) +
               "\": lasts 0 s; it shows its first keys as a still pose");
  }
  return clip;
}

// An empty function uninstalls the loader, after which paths with '#' fail with a log line.
GltfClipLoader SetGltfClipLoader(GltfClipLoader loader) {
  return std::exchange(GltfLoader(), std::move(loader));
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(World& world, std::string_view path) {
  ClipCache& cache = AssetsOf(world).Get<ClipCache>();
  const std::string key = CacheKey(path);
  if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
  std::shared_ptr<AnimationClip> clip;
  // Splits at the first '#': "a.glb#run" gives the file "a.glb" and the clip "run", and any
  // further '#' belongs to the clip name.
  if (const size_t hash = path.find('#'); hash != std::string_view::npos) {
    if (const GltfClipLoader& gltf = GltfLoader()) {
      clip = gltf(world, path.substr(0, hash), path.substr(hash + 1));
    } else {
      Log::Error("Animation clip \"" + std::string(path) + "\": no glTF clip loader installed");
    }
    if (clip) {
      // The path and the final order must be set now, because the clip is shared as const once it
      // is cached.
      clip->path = std::string(path);
      clip->Finish();
    }
  } else {
    clip = Resources::Load<AnimationClip>(path);
  }
  if (clip) cache.clips.emplace(key, clip);
  return clip;
}

// Works like LoadAnimationClip: while an entry exists for this root and path, callers share it
// without loading again, and a failed load leaves no entry.
std::shared_ptr<const AnimatorController> AnimatorController::Load(World& world,
                                                                   std::string_view path) {
  ClipCache& cache = AssetsOf(world).Get<ClipCache>();
  const std::string key = CacheKey(path);
  if (auto it = cache.controllers.find(key); it != cache.controllers.end()) return it->second;
  std::shared_ptr<const AnimatorController> controller =
      Resources::Load<AnimatorController>(path, &world);
  if (controller) cache.controllers.emplace(key, controller);
  return controller;
}

}  // namespace engine
