#pragma once
// The trace is written over whatever its path names, so it must never name a file the game reads:
// the input script of the run, or anything in the data folder's "DataBase/" (the save).
#include <string>

namespace engine {

// An error text when `tracePath` may not be used, else "". `dataDir` empty: no data folder on disk.
std::string RefuseTracePath(const std::string& tracePath, const std::string& inputPath,
                            const std::string& dataDir);

}  // namespace engine
