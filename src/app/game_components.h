#pragma once
// Registers the game's component types by name (idempotent), for the code that only needs them
// registered (tests, tools, the start-up), not their classes (app/app_components.h).
void RegisterGameComponents();
