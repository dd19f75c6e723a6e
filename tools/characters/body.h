#pragma once
// The runner's body: a bone tree and the skinned low-poly meshes on it, and the slash paths of
// the bones below the model's root (for the animation clips).
#include <map>
#include <string>

#include "gltf_writer.h"

namespace characters {

// Rest positions, model space, metres; the runner faces +Z with its feet at y = 0.
enum Bone {
  kHips,
  kSpine,
  kChest,
  kNeck,
  kMaskNode,
  kUpperArmL,
  kLowerArmL,
  kHandL,
  kUpperArmR,
  kLowerArmR,
  kHandR,
  kUpperLegL,
  kLowerLegL,
  kFootL,
  kUpperLegR,
  kLowerLegR,
  kFootR,
  kBoneCount
};

ModelDesc BuildBody();
// "Armature/Hips/Spine/..." for every bone name.
std::map<std::string, std::string> BonePaths(const ModelDesc& body);

// The direction arrow drawn at the runner's feet.
ModelDesc BuildArrow();

}  // namespace characters
