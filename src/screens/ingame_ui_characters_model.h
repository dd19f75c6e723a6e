#pragma once
// The five podium characters: racers fixed in front of the camera on the title, matching and
// evaluation screens. Position 0 is the player, 1 to 4 the rivals of NPC index 0 to 3.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "race/ingame_character_model.h"

class IngameUICharacterModel : public IngameCharacterModel {
 public:
  static const Vec3 POS_OFFSET_DEFAULT;  // (0, -0.5, 4.5) from the camera
  static const Vec3 ROT_OFFSET_DEFAULT;  // (0, 180, 0): facing the camera

  IngameUICharacterModel() { ResetOffsetPosRot(); }

  void SetOffsetPosRot(const Vec3& pos, const Vec3& rot) {
    PosOffset = pos;
    RotOffset = rot;
  }
  void ResetOffsetPosRot() { SetOffsetPosRot(POS_OFFSET_DEFAULT, ROT_OFFSET_DEFAULT); }

  // Re-applies the offsets every frame, then the racer's own step.
  void Update() override;
  void ClearDelegate() override;
  bool HasRaceFeedback() const override { return false; }

  Vec3 PosOffset = POS_OFFSET_DEFAULT;  // relative to the main camera
  Vec3 RotOffset = ROT_OFFSET_DEFAULT;  // Euler degrees, relative to the main camera
  std::function<void(const Vec3&)> UpdatePosOffsetDelegate;
  std::function<void(const Vec3&)> UpdateRotOffsetDelegate;
};

class IngameUICharactersModel {
 public:
  enum class CharacterIndex { PLAYER = 0, NPC1 = 1, NPC2 = 2, NPC3 = 3, NPC4 = 4, MAX = 5 };
  static constexpr int MODEL_NUM = static_cast<int>(CharacterIndex::MAX);

  IngameUICharactersModel();

  // Indexes above 4 give the fifth model (and below 0 the first).
  IngameUICharacterModel& GetModel(int index);
  IngameUICharacterModel& GetModel(CharacterIndex index) {
    return GetModel(static_cast<int>(index));
  }
  IngameUICharacterModel& GetPlayerModel() { return GetModel(0); }
  void Update();
  void ClearDelegate();

  // The pedestal slots for the saved NPC number, shuffled, x widened on screens wider than 9:16.
  // Element 0 is the player's slot, element k that of NPC character k.
  std::vector<engine::Vec3> GetLoadingRandomPosList() const;
  // The numbers 0 .. max-1 in random order.
  std::vector<int> GetRandomIndex(int max) const;
  // The unshuffled slot row for an NPC number (0..3; anything else the five-slot row).
  static const std::vector<engine::Vec3>& SlotsFor(int npcNum);

  std::vector<std::unique_ptr<IngameUICharacterModel>> models;
};
