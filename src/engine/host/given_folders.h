#pragma once
// The folders a command line names must be usable before anything starts: a mistyped --assets
// or a --data-dir that cannot hold a save would otherwise run a broken or forgetful game.
#include <string>

#include "engine/host/host_options.h"

namespace engine {

// Empty when --assets (if given) holds the game's data and --data-dir (if given) exists or can
// be created and can be written; else one line saying which folder and why.
std::string RefuseGivenFolders(const HostOptions& options);

}  // namespace engine
