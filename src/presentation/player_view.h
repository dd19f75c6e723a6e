#pragma once
// The player's racer: a character view that the main camera follows and that shows the
// direction arrow with the charge gauge.
#include "presentation/character_view.h"

class LinkPostion;

class PlayerView : public CharacterView {
 public:
  using CharacterView::CharacterView;

  void Create(IngameCharacterModel& model) override;
  void Delete() override;
  // Clears the race camera's follow target.
  void UnlinkCamera();
  // The podium characters: the racer becomes a child of the main camera, keeping its local
  // placement values.
  void AttachParentCamera();
  void DetachParent();

 private:
  LinkPostion* CameraLink() const;
  // The camera this racer linked, by handle: a view deleted while the world is being taken down
  // must not walk the scene.
  engine::ObjectHandle linkedCamera_;
};
