#pragma once
// The racer template and the body model's template, and the resource paths the tool writes.
#include <nlohmann/json.hpp>
#include <string>

namespace characters {

inline constexpr const char* kBodyModel = "Prefab/Characters/body/Body001_Tights_Model";
inline constexpr const char* kBodyTemplate = "Prefab/Characters/body/Body001_Tights_Prefab";
inline constexpr const char* kController = "Prefab/Player/AC_Character";
inline constexpr const char* kClipFolder = "Prefab/Player/Anim";
inline constexpr const char* kArrowModel = "Prefab/Player/PlayerArrow_Model";

// "Prefab/Player/Player": body, effects, rank labels, arrow and gauge, trigger sphere with the
// navigation agent, name plate with the sixteen flags, new-challenger badge. The effects nest the
// course tool's effect templates found under `assets`.
nlohmann::ordered_json RacerTemplate(const std::string& assets);
// The body model with its animator.
nlohmann::ordered_json BodyTemplate();

}  // namespace characters
