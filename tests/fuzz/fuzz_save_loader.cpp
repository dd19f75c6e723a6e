// Feeds arbitrary bytes to the save loader as the contents of "DataBase/save.json". Whatever
// the file holds, loading must not crash, and a record that loads must play the progression
// rules safely and survive a save and a reload unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

bool Setup() {
  engine::Log::SetConsoleEnabled(false);
  engine::Platform::Install(engine::Platform::Recording(""));
  ModelManager::initialize();  // the shipped tables
  return true;
}

void PlayOneRound(UserDataModel& store) {
  store.UpdateUnlock();
  for (int i = 0; i < UserDataModel::NPC_NAME_NUM; ++i) {
    (void)store.GetNPCName(i);
    (void)store.GetNPCFlag(i);
    (void)store.IsNPCNewCommer(i);
  }
  store.AddPlayNum(1);
  store.AddWinNum(1);
  store.AddWinStraight();
  store.AddCoin(store.GetCoin());
  (void)store.UseCoin(1000);
  store.ClearNPCNewCommerToPlayRace();
  store.UpdateNextStage();
  (void)store.AddTopcount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  GameContext::random().InitState(static_cast<uint32_t>(size));

  UserDataModel store;
  if (!store.LoadText(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  const UserDataParam& record = store.getUserDataParam();
  if (record.Coin() < UserDataModel::COIN_MIN || record.Coin() > UserDataModel::COIN_MAX) abort();
  PlayOneRound(store);

  if (!store.Save()) return 0;  // a name that is not UTF-8 cannot be written
  auto& files = *engine::Platform::Get().files;
  const auto written = files.ReadText(UserDataModel::SaveFilePath(), nullptr);
  UserDataModel reloaded;
  if (!written || !reloaded.LoadText(*written)) abort();
  if (!(reloaded.getUserDataParam() == store.getUserDataParam())) abort();
  files.Remove(UserDataModel::SaveFilePath());
  return 0;
}
