#include "util/game_context.h"

GameContext::Parts& GameContext::Get() {
  static Parts parts;  // the one home of the game's run state
  return parts;
}

std::size_t GameContext::NextSlot() {
  static std::size_t next = 0;
  return next++;
}

void GameContext::Install(std::size_t slot, std::unique_ptr<PartBase> part) {
  Parts& parts = Get();
  if (slot >= parts.slots.size()) parts.slots.resize(slot + 1);
  parts.slots[slot] = std::move(part);
  parts.madeOrder.push_back(slot);
}

void GameContext::Reset() {
  Parts& parts = Get();
  // A part's destructor may reach for another part (a scene's views for the models); what it
  // makes anew goes too, in the next round.
  while (!parts.madeOrder.empty()) {
    const std::size_t slot = parts.madeOrder.back();
    parts.madeOrder.pop_back();
    std::unique_ptr<PartBase> part = std::move(parts.slots[slot]);
    part.reset();
  }
}
