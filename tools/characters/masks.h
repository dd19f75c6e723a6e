#pragma once
// The masks: a head built from a compact description (a base ellipsoid and a list of parts:
// eyes, ellipsoids, domes, cones, limbs, boxes, optionally mirrored left and right), with one
// material per colour. The mask's origin is the neck node it hangs on; +Z is the runner's front.
#include <nlohmann/json.hpp>

#include "gltf_writer.h"

namespace characters {

ModelDesc BuildMask(const nlohmann::json& mask);

}  // namespace characters
