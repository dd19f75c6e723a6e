#include "util/game_context.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"

namespace {

// The clock and generator of a context with no World, as a part of it.
struct StandInRunState {
  engine::Clock clock;
  engine::Random random;
};

}  // namespace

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

void GameContext::AttachWorld(engine::World& world) {
  Get().world = &world;
}

engine::World* GameContext::world() {
  return Get().world;
}

engine::Clock& GameContext::clock() {
  engine::World* w = Get().world;
  return w ? engine::ClockOf(*w) : Part<StandInRunState>().clock;
}

engine::Random& GameContext::random() {
  engine::World* w = Get().world;
  return w ? engine::RandomOf(*w) : Part<StandInRunState>().random;
}

void GameContext::Reset() {
  Parts& parts = Get();
  parts.world = nullptr;
  // A part's destructor may reach for another part (a scene's views for the models); what it
  // makes anew goes too, in the next round.
  while (!parts.madeOrder.empty()) {
    const std::size_t slot = parts.madeOrder.back();
    parts.madeOrder.pop_back();
    std::unique_ptr<PartBase> part = std::move(parts.slots[slot]);
    part.reset();
  }
}
