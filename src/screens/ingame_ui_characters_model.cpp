/*
 * Holds the five podium racers and deals out the places where they stand. Each racer's Update
 * passes its camera offsets to the delegates before the base racer's step, and the container
 * forwards Update and ClearDelegate to all five. The loading positions are drawn at random from a
 * fixed row chosen by the saved NPC number.
 */
#include "screens/ingame_ui_characters_model.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

using engine::Vec3;

const Vec3 IngameUICharacterModel::POS_OFFSET_DEFAULT{0, -0.5f, 4.5f};
const Vec3 IngameUICharacterModel::ROT_OFFSET_DEFAULT{0, 180, 0};

void IngameUICharacterModel::Update() {
  // Sent every frame, changed or not, so code may write PosOffset or RotOffset directly and the
  // next Update applies it.
  if (UpdatePosOffsetDelegate) UpdatePosOffsetDelegate(PosOffset);
  if (UpdateRotOffsetDelegate) UpdateRotOffsetDelegate(RotOffset);
  IngameCharacterModel::Update();
}

void IngameUICharacterModel::ClearDelegate() {
  UpdatePosOffsetDelegate = nullptr;
  UpdateRotOffsetDelegate = nullptr;
  IngameCharacterModel::ClearDelegate();
}

IngameUICharactersModel::IngameUICharactersModel() {
  for (int i = 0; i < MODEL_NUM; ++i) models.push_back(std::make_unique<IngameUICharacterModel>());
}

IngameUICharacterModel& IngameUICharactersModel::GetModel(int index) {
  return *models[static_cast<size_t>(std::clamp(index, 0, MODEL_NUM - 1))];
}

void IngameUICharactersModel::Update() {
  for (auto& model : models) model->Update();
}

void IngameUICharactersModel::ClearDelegate() {
  for (auto& model : models) model->ClearDelegate();
}

const std::vector<Vec3>& IngameUICharactersModel::SlotsFor(int npcNum) {
  // Row n holds n + 1 slots, the player's and one for each of n rivals. Larger z values form the
  // back row. The table is static, so the returned reference stays valid.
  static const std::vector<std::vector<Vec3>> rows = {
      {{0, -0.223f, 5.687f}},
      {{-0.611f, -0.223f, 5.687f}, {0.491f, -0.223f, 5.687f}},
      {{0, -0.223f, 5.687f}, {0.777f, 0.265f, 6.389f}, {-0.582f, 0.265f, 6.389f}},
      {{-0.876f, -0.223f, 5.687f},
       {0.347f, -0.223f, 5.687f},
       {-0.217f, 0.265f, 6.389f},
       {1.143f, 0.265f, 6.389f}},
      {{-0.611f, -0.223f, 5.687f},
       {0.491f, -0.223f, 5.687f},
       {-1.39f, 0.29f, 6.37f},
       {0, 0.29f, 6.37f},
       {1.39f, 0.29f, 6.37f}},
  };
  const bool listed = npcNum >= 0 && npcNum <= 3;
  return rows[listed ? static_cast<size_t>(npcNum) : 4];
}

std::vector<Vec3> IngameUICharactersModel::GetLoadingRandomPosList() const {
  const engine::DeviceInfo& device = engine::Platform::Get().device;
  const float h = static_cast<float>(device.screenHeight);
  const float w = static_cast<float>(device.screenWidth);
  // Compares a 16:9 portrait ratio with the real one: 1536 by 2048 gives 1.7778 / 1.3333 = 1.33,
  // moving x 0.611 to about 0.815. A taller screen gives less than 1 and draws the slots together.
  const float widen = 1.7777778f / (h / w);
  // A copy, because the loop below erases from it and the shared table must stay whole.
  std::vector<Vec3> left = SlotsFor(ModelManager::UserDataModel().GetNpcNum());
  std::vector<Vec3> result;
  while (!left.empty()) {
    const int k = GameContext::random().Range(0, static_cast<int>(left.size()));
    Vec3 slot = left[static_cast<size_t>(k)];
    // Removing the drawn slot keeps two racers from getting the same place and ends the loop.
    left.erase(left.begin() + k);
    slot.x *= widen;
    result.push_back(slot);
  }
  return result;
}

// Draws without replacement: from {0, 1, 2}, k = 1 takes 1 and leaves {0, 2}, where k = 1 then
// takes 2. A max of 0 or less gives an empty list.
std::vector<int> IngameUICharactersModel::GetRandomIndex(int max) const {
  std::vector<int> left;
  for (int i = 0; i < max; ++i) left.push_back(i);
  std::vector<int> result;
  while (!left.empty()) {
    const int k = GameContext::random().Range(0, static_cast<int>(left.size()));
    result.push_back(left[static_cast<size_t>(k)]);
    left.erase(left.begin() + k);
  }
  return result;
}
