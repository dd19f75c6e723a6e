#pragma once
// The game's faces as the system installs them. An installed game's resource tree leaves its
// fonts out: Debian's font packages (fonts-comfortaa, fonts-mplus) hold the same files, and the
// game's package depends on them. The source tree and the web build keep their own copies.
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file of a font resource ("Fonts/Comfortaa-Bold") in the system's font folders (fixed at
// build time: SLIDERUN_SYSTEM_FONT_DIRS), trying each extension; none when it is not there.
std::optional<std::string> FindSystemFont(const std::string& resourcePath,
                                          const std::vector<std::string>& extensions);

}  // namespace engine
