#pragma once
// Keyframed clips and animator controllers in the engine's JSON formats, and the looping
// obstacle motions of the courses in four phases (so neighbouring obstacles do not move in step).
#include <string>
#include <vector>

#include "json_out.h"

namespace courses {

struct Key {
  double time;
  std::vector<double>
      value;  // three numbers (position, Euler rotation, scale), or one (0/1 visibility)
};

struct Channel {
  std::string path;      // below the animated object; "" for the object itself
  std::string property;  // "position", "rotation", "scale", "visibility"
  std::vector<Key> keys;
};

struct ClipEvent {
  double time;
  std::string name;
};

struct Clip {
  double length = 1;
  bool loop = true;
  std::vector<Channel> channels;
  std::vector<ClipEvent> events;
};

J ClipJson(const Clip& clip);
// The same loop started `offset` seconds later: keys and events move on, wrapping at the end.
Clip Shifted(const Clip& clip, double offset);
// A controller with one looping state.
J LoopController(const std::string& clipPath);

constexpr int kPhases = 4;
constexpr const char* kAnimFolder = "Prefab/Stage/Anim";

// Resource paths of an obstacle kind's controller in a phase ("Prefab/Stage/Anim/AC_Hammer_P2").
std::string ObstacleController(const std::string& kind, int phase);

// Every clip and controller of the course parts, by resource path.
struct AssetFile {
  std::string path;  // resource path, without extension
  J json;
};
std::vector<AssetFile> PartAnimations();

}  // namespace courses
