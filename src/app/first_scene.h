#pragma once
// The scene every run starts from, windowed, headless or in a benchmark: the boot object, the
// race's touch panel (which GameTouchView finds by name), the main camera and the sun.
#include <cstdint>

namespace engine {
class World;
}

// `drawing`: a run that draws needs the camera and light templates (one error line for each that
// is missing); a headless one only notes their absence.
void PlaceFirstScene(engine::World& world, uint32_t seed, bool drawing);

// The game scene ends first, so every view lets go of its model, then start-up's objects go; all
// while the world still exists.
void EndGameScene();
