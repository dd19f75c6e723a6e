#pragma once
// Puts the computer racers on screen: twenty views, one per NPC entity; the first four always
// wear the same costumes, the others new random ones at every race.
#include <memory>
#include <vector>

namespace engine {
class World;
}
class NPCView;

class NPCController {
 public:
  static constexpr int FIXED_COSTUMES = 4;
  // Body and head ids of NPCs 0 to 3.
  static constexpr int FIXED_BODY_IDS[FIXED_COSTUMES] = {2, 3, 4, 5};
  static constexpr int FIXED_HEAD_IDS[FIXED_COSTUMES] = {5, 9, 13, 17};

  explicit NPCController(engine::World& world);
  ~NPCController();

  void createView();
  void update();
  void deleteView();

  NPCView& view(int index) { return *npcViews[static_cast<size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<NPCView>> npcViews;
};
