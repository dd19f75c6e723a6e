#pragma once
// Connects a racer model and its view: CreateView builds the view and routes its contacts and
// navigation hints to the model and the course models; SetupModel points the model's callbacks
// at the view's operations. SetupModel must follow every CreateView: the callbacks hold the
// objects of that creation.
class CharacterView;
class IngameCharacterModel;

class UtillityCharacterController {
 public:
  static void CreateView(IngameCharacterModel& model, CharacterView& view);
  static void SetupModel(IngameCharacterModel& model, CharacterView& view);
};
