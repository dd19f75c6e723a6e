/*
 * Switches the game-flow state, tracing and announcing real changes only, and supplies the state
 * names the trace uses.
 */
#include "registry/ingame_model.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

void IngameModel::SetIngameState(State newState) {
  if (newState == ingameState_) return;
  // Stored before the callback runs, so a listener that reads IngameState() sees the new state,
  // and one that sets another state is not undone afterwards.
  ingameState_ = newState;
  engine::Trace::Event("state", {{"state", ToString(newState)}});
  if (DelegateChangeStete) DelegateChangeStete(newState);
}

const char* ToString(IngameModel::State state) {
  switch (state) {
    case IngameModel::State::None:
      return "None";
    case IngameModel::State::Evaluation:
      return "Evaluation";
    case IngameModel::State::Title:
      return "Title";
    case IngameModel::State::Loading:
      return "Loading";
    case IngameModel::State::Start:
      return "Start";
    case IngameModel::State::Playing:
      return "Playing";
    case IngameModel::State::Pause:
      return "Pause";
    case IngameModel::State::Goal:
      return "Goal";
    case IngameModel::State::Result:
      return "Result";
    case IngameModel::State::Continue:
      return "Continue";
  }
  // Reached only by a value outside the enumerators, such as 10 cast to State.
  return "Unknown";
}
