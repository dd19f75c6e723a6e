#pragma once
// Which music plays on which screen: the title's tune on the title and the screens between the
// races (matching, result, victory or defeat), the race's from the countdown to the goal, and the
// bonus stage's on a bonus stage. A screen whose track already plays keeps it going; a paused
// race's music holds still with it (a window that lost focus goes quiet) and plays on after.
#include "registry/ingame_model.h"

// The track for a state ("bgm001" .. "bgm003"), or null where the music stays as it is.
const char* ScreenMusic(IngameModel::State state, bool bonusStage);
// Asks the music player for the state's track at the game's music volume, coming from
// `previous`.
void PlayScreenMusic(IngameModel::State state, IngameModel::State previous);
