#pragma once
// What the widgets' template settings share: the numbers a layout can use, and the names of the
// nine alignments.
#include "engine/core/settings_reader.h"
#include "engine/ui/ui_types.h"

namespace engine::ui_settings {

// Sizes and positions beyond this cannot be laid out or drawn (pixels of the reference screen).
inline constexpr Range kLayout = Between(-1e6, 1e6);

inline constexpr Choice<TextAnchor> kAnchors[] = {
    {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight}};

}  // namespace engine::ui_settings
