#pragma once
// Font files that come after the game started. The web build leaves the fallback font out of
// its first download (a quarter of it, needed only by texts with characters the main font
// lacks, such as a Japanese name): the page fetches it when the game first asks, writes it into
// the resource tree and calls FontLibrary::LateFileArrived. Elsewhere every file is there from
// the start.
#include <string>

namespace engine {

// Asks for the font at resource path `path` (no extension), missing from the resource tree;
// true when it is on its way, false when it will not come.
bool AskForLateFile(const std::string& path);

}  // namespace engine
