#pragma once
// The first scene of every run: the boot object that starts the application, the objects the
// game scene holds from the start (the race's touch panel, which GameTouchView finds by name),
// and the camera and light.
#include <cstdint>

namespace engine {
class World;
}

// `drawing`: a run that draws needs the camera and light, and reports a missing template as an
// error; a headless run only notes its absence.
void PlaceBootObject(engine::World& world, uint32_t seed, bool drawing);
