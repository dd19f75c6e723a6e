#pragma once
// The racers' share of every frame, in the order the game runs it: the camera follows, the coin
// counter on screen follows the saved total, then the player, the NPCs, the effects and the
// course take their step. The in-game controller runs it before the screens, whatever the phase.
class EffectController;
class NPCController;
class PlayerController;
class StageController;

struct RaceControllers {
  PlayerController& player;
  NPCController& npcs;
  EffectController& effects;
  StageController& stage;
};

void UpdateRaceFrame(const RaceControllers& race);
