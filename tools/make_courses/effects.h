#pragma once
// The effect templates: the pooled course effects (impact, coin, hammer) and the racers' own
// (dash ripples, sliding wave, goal, victory), each a root with particle effects on it and below.
#include <vector>

#include "anim.h"

namespace courses {

std::vector<AssetFile> EffectTemplates();

}  // namespace courses
