#include "engine/ui/font_late.h"

namespace engine {

// Every file of the desktop's resource tree is there from the start.
bool AskForLateFile(const std::string&) {
  return false;
}

}  // namespace engine
