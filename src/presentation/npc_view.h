#pragma once
// A computer racer: a character view whose direction arrow stays hidden.
#include "presentation/character_view.h"

class NPCView : public CharacterView {
 public:
  using CharacterView::CharacterView;

  void Create(IngameCharacterModel& model) override { CharacterView::Create(model); }
};
