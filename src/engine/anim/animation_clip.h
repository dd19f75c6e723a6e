#pragma once
// A keyframed animation: channels that move named descendants of the animated object (position,
// rotation, scale, visibility), plus named events at points in time. Clips are immutable once
// built and shared by every animator that plays them.
//
// Clips come from JSON resources (docs/animation.md) or from a glTF file's animations, named
// "<glTF resource path>#<clip name>"; the renderer's model importer installs the loader for the
// latter (SetGltfClipLoader).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace engine {

class World;

enum class ClipProperty {
  Position,       // local position, Vec3
  Rotation,       // local rotation, Quat keys, spherical interpolation (glTF)
  EulerRotation,  // local rotation as Euler degrees, Vec3 keys interpolated per axis (JSON), so a
                  // key of 360 after 0 spins a whole turn
  Scale,          // local scale, Vec3
  Visibility,     // active flag of the object; value.x > 0.5 shows it; always stepped
};

enum class ClipInterpolation { Linear, Step };

struct ClipKey {
  float time = 0;  // seconds from the clip's start
  Vec4 value{0};   // xyz for vectors and Euler angles, (x, y, z, w) for quaternions, x else
};

struct ClipChannel {
  // Slash path of the target below the animated object; empty for the animated object itself.
  std::string path;
  ClipProperty property = ClipProperty::Position;
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  std::vector<ClipKey> keys;  // sorted by time, at least one

  // The value at `time` (seconds, already inside the clip); before the first key the first
  // value, after the last the last.
  Vec4 Sample(float time) const;
  // What an animator writes at `time`: Sample, with Euler degrees turned into a quaternion
  // (x, y, z, w). The last answer is kept: the animators that play one clip in step (a course's
  // coins, hundreds of them) ask for the same time one after another.
  Vec4 PoseAt(float time) const;

  // PoseAt's last answer, for exactly these bits of `time`.
  struct Memo {
    bool valid = false;
    uint32_t timeBits = 0;
    Vec4 value{0};
  };
  mutable Memo memo;
};

struct ClipEvent {
  float time = 0;  // seconds from the clip's start
  std::string name;
};

struct AnimationClip : Asset {
  float length = 0;   // seconds; at least the last key's time
  bool loop = false;  // the default of states that play it (a state may override it)
  std::vector<ClipChannel> channels;
  std::vector<ClipEvent> events;  // sorted by time

  static const std::vector<std::string>& Extensions();
  // Parses the JSON clip format; null after one error line naming `path`.
  static std::shared_ptr<AnimationClip> FromBytes(std::string bytes, std::string_view path);
  // Sorts keys and events and fixes `length` after a builder (tests, the glTF importer) filled
  // the fields.
  void Finish();
};

// Loads "<glTF path>#<clip>" clips of a World: the file's resource path and the animation's
// name. Returns null (after logging) when there is no such clip. One loader serves the process
// (render/ installs it with its component types): a table entry, not state of a run.
using GltfClipLoader = std::function<std::shared_ptr<AnimationClip>(
    World& world, std::string_view file, std::string_view clip)>;
// Returns the loader it replaces (tests and tools put it back when done).
GltfClipLoader SetGltfClipLoader(GltfClipLoader loader);

// A clip by resource path, cached in the World's assets (per resource root) so every animator
// shares one copy. A path with '#' goes through the glTF loader. Null after one error line naming
// the path (each time a broken clip is asked for: failures are not cached).
std::shared_ptr<const AnimationClip> LoadAnimationClip(World& world, std::string_view path);

}  // namespace engine
