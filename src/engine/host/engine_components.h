#pragma once
// Every engine component type by the names templates use: calls the registration function of each
// engine subsystem (the REGISTER of its library, cmake/EngineLibrary.cmake). The host calls it
// before the first scene; a test program or benchmark that plays the host's part calls it too.

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
