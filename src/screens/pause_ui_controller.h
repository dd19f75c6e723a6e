#pragma once
// The race's pause. The HUD's pause button, the back button (Escape) and the window going away
// (focus lost, page hidden) open the panel: the state Pause, in which the race's clock stands
// still. Resume (or the back button again) goes through Continue back to Playing in the same
// frame, and the race moves from the next one; give up ends the race as a forced goal in last
// place. A focus lost on the matching screen or in the countdown, which lead into the race by
// themselves, opens the panel as the race begins.
#include "engine/input/pointer_input.h"
#include "screens/pause_ui_view.h"

class PauseUIController {
 public:
  explicit PauseUIController(engine::World& world) : view(world) {}

  // What the host tells the game: Back pauses a race or resumes it, FocusLost pauses it (or the
  // race about to begin).
  void OnSignal(engine::AppSignal signal);
  // Playing → Pause; nothing in any other state.
  static void RequestPause();
  // Pause → Continue.
  static void Resume();
  // Pause → the goal in last place (and so Goal).
  static void GiveUp();

  // On entering Pause: the panel; the player's charge ends.
  void createView();
  // Continue → Playing in the frame of the resume; a race begun with the focus lost → Pause.
  void update();
  void deleteView();

  PauseUIView view;

 private:
  bool pauseAtStart_ = false;  // the focus was lost on the way into the race
};
