#pragma once
// The runner's animation: keyframed clips on the body's bones (run cycle, three belly slides,
// six slips, fall, win, loss, two waits, the getting-up moves) and the animator controller that
// picks them by the racer's triggers and integer parameters.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "mesh_builder.h"

namespace characters {

// Clip name to clip document; `paths` gives each bone's slash path below the model root.
std::map<std::string, nlohmann::ordered_json> BuildClips(
    const std::map<std::string, std::string>& paths, V3 hipsRest);
// The controller; its states play the clips at `clipFolder` + "/" + clip name.
nlohmann::ordered_json BuildController(const std::string& clipFolder);

}  // namespace characters
