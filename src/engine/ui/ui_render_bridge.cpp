// Hands the UI's layers to the renderer.
#include "engine/ui/ui_system.h"

namespace engine {

void UiSystem::SubmitToRenderer() {
  // The renderer's UI batch is not part of this build yet: headless, the UI only lays out.
}

}  // namespace engine
