// The rules that turn races into progress: unlocks, the stage cycle, streaks and rivals.
#include <algorithm>
#include <ctime>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "engine/core/random.h"
#include "registry/model_manager.h"
#include "save/saturating.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

// One row drawn uniformly, or null when there is none to draw.
template <class E>
const E* PickRandom(const std::vector<E>& rows) {
  // Range needs a non-empty span, so an empty list ends here. The pointer returned points into
  // `rows` and lasts only as long as that vector stays unchanged.
  if (rows.empty()) return nullptr;
  return &rows[static_cast<size_t>(GameContext::random().Range(0, static_cast<int>(rows.size())))];
}

// Catalogue filters are passed as member pointers, so one body serves all three costume kinds;
// `own` and `unlock` receive the ids of the matching rows.
template <class Catalogue, class Own, class Unlock>
void GrantCostumes(const Catalogue& catalogue, const UserDataParam& p, Own own, Unlock unlock) {
  const auto counts = [&](auto filter) {
    return (catalogue.*filter)(p.TotalCoin(), p.PlayNum(), p.WinNum(), p.LoseNum(),
                               p.MaxWinStraight());
  };
  for (const auto& row : counts(&Catalogue::GetOwnEntitys)) own(row.Id());
  for (const auto& row : counts(&Catalogue::GetUnlockEntitys)) unlock(row.Id());
}

}  // namespace

// The filters read the record's current totals, so a race's coins, counts and streak must be
// stored before this call for its costumes to be granted.
void UserDataModel::UpdateUnlock() {
  const UserDataParam& p = userDataParam;
  GrantCostumes(
      ModelManager::BodyPrefabModel(), p, [this](int id) { AddOwnBody(id); },
      [this](int id) { AddUnlockBody(id); });
  GrantCostumes(
      ModelManager::HeadPrefabModel(), p, [this](int id) { AddOwnHead(id); },
      [this](int id) { AddUnlockHead(id); });
  GrantCostumes(
      ModelManager::SlidingListModel(), p, [this](int id) { AddOwnSliding(id); },
      [this](int id) { AddUnlockSliding(id); });
}

// A stage is listed once, in order of first clearing; clearing it again changes nothing.
void UserDataModel::AddCleardStage(int stage) {
  std::vector<int>& stages = userDataParam.CreardStages();
  if (!CheckCleardStage(stage)) stages.push_back(stage);
}

bool UserDataModel::CheckCleardStage(int stage) const {
  const std::vector<int>& stages = userDataParam.CreardStages();
  return std::find(stages.begin(), stages.end(), stage) != stages.end();
}

// An id absent from the table counts as a normal stage, which also decides what SetNextStage and
// AddWinStraight do with it.
bool UserDataModel::IsBonusStage(int stage) const {
  const StageInfoEntity* row = ModelManager::StageInfoModel().GetEntity(stage);
  return row && row->IsBonus();
}

// While a bonus stage is next, the last normal stage keeps its value, so the course change after
// the bonus can still avoid it.
void UserDataModel::SetNextStage(int stage) {
  userDataParam.SetNextStage(stage);
  if (!IsBonusStage(stage)) userDataParam.SetLastNormalStage(stage);
}

// Call once after each race, while NextStage still names the stage just raced. One full cycle runs
// course A with 1 then 2 rivals, course B with 3 then 4, then a bonus stage with none, and the
// count returns to 0.
void UserDataModel::UpdateNextStage() {
  UserDataParam& p = userDataParam;
  // A copy, so the erasing below leaves the stage table whole.
  std::vector<StageInfoEntity> candidates = ModelManager::StageInfoModel().GetEntitys();
  const int current = p.NextStage();

  // A new course: any normal stage but the one just raced and the last normal one.
  const auto changeCourse = [&] {
    std::erase_if(candidates, [&](const StageInfoEntity& row) {
      return row.Id() == current || row.Id() == p.LastNormalStage() || row.IsBonus();
    });
    const StageInfoEntity* pick = PickRandom(candidates);
    if (!pick) return;
    SetNextStage(pick->Id());
    p.SetIsWorstCourceConsecutive(false);
  };

  if (IsBonusStage(current)) {
    p.SetNpcNum(UserDataParam::DEFAULT_NPC_NUM);
    p.SetCourceConsecutive(0);
    return changeCourse();
  }
  // NormaliseLoaded holds a loaded count to at most 3 before a normal stage, so this step lands on
  // 1..4.
  p.SetCourceConsecutive(save::SaturatingAdd(p.CourceConsecutive(), 1));
  switch (p.CourceConsecutive()) {
    case 1:
      // Rival numbers set here are for the coming race: after the first race the same course is
      // run again with 2.
      p.SetNpcNum(2);
      return;
    case 2:
      p.SetNpcNum(3);
      return changeCourse();
    case 3:
      p.SetNpcNum(4);
      return;
    case 4: {
      // The fifth race is a bonus stage, raced alone.
      p.SetNpcNum(0);
      std::erase_if(candidates, [](const StageInfoEntity& row) { return !row.IsBonus(); });
      const StageInfoEntity* pick = PickRandom(candidates);
      if (!pick) return;
      SetNextStage(pick->Id());
      p.SetPlayNumForBonus(0);
      return;
    }
    default:
      return;
  }
}

// Sets both streaks at once, while the record only rises: passing 0 with a best of 7 leaves 7.
void UserDataModel::SetWinStraight(int num) {
  userDataParam.SetWinStraight(num);
  userDataParam.SetWinStraightNonbonus(num);
  userDataParam.SetMaxWinStraight(std::max(userDataParam.MaxWinStraight(), num));
}

// Must run before UpdateNextStage, since NextStage is read as the stage just won. From streaks of
// 4 and 4, a bonus win gives 5 and 4, and the best becomes at least 5.
void UserDataModel::AddWinStraight() {
  UserDataParam& p = userDataParam;
  p.SetWinStraight(save::SaturatingAdd(p.WinStraight(), 1));
  // A bonus stage is raced alone: it counts as a win, but not for the normal-stage streak.
  if (!IsBonusStage(p.NextStage())) {
    p.SetWinStraightNonbonus(save::SaturatingAdd(p.WinStraightNonbonus(), 1));
  }
  p.SetMaxWinStraight(std::max(p.MaxWinStraight(), p.WinStraight()));
}

// Returns the count before this call: the first call on a fresh record gives 0 and stores 1.
int UserDataModel::AddTopcount() {
  const int count = userDataParam.TopCount();
  userDataParam.SetTopCount(save::SaturatingAdd(count, 1));
  return count;
}

// Local calendar day as one number: tm_year 100, tm_mon 0 and tm_mday 9 give 20000109. Later days
// always give larger keys, so plain comparison orders them.
int UserDataModel::TodayKey() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// A fresh record holds 0 and so qualifies at once. The answer stays true until updateLoginDay
// stores today's key; a clock set back to an earlier day gives false.
bool UserDataModel::isAvailableLoginBonus() const {
  return userDataParam.LastLoginDay() < TodayKey();
}

void UserDataModel::updateLoginDay() {
  userDataParam.SetLastLoginDay(TodayKey());
}

// Both lists are rebuilt together, so slot i of one describes the same rival as slot i of the
// other.
void UserDataModel::NPCNamesRandomSetup() {
  std::vector<int>& names = userDataParam.NPCNames();
  std::vector<bool>& newcomers = userDataParam.IsNPCNewCommers();
  names.clear();
  newcomers.clear();
  std::vector<NPCNameListEntity> pool = ModelManager::NPCNameListModel().GetEntitys();
  for (int i = 0; i < NPC_NAME_NUM && !pool.empty(); ++i) {
    const auto index =
        static_cast<size_t>(GameContext::random().Range(0, static_cast<int>(pool.size())));
    names.push_back(pool[index].Id());
    newcomers.push_back(true);
    // Taking the drawn row out of the copied pool keeps a rival from filling two slots; a table
    // shorter than NPC_NAME_NUM just gives fewer rivals.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

namespace {

// Goes from slot to stored id to table row; null for a slot out of range or an id the table lacks.
const NPCNameListEntity* RivalRow(const std::vector<int>& names, int index) {
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return nullptr;
  return ModelManager::NPCNameListModel().GetEntity(names[static_cast<size_t>(index)]);
}

}  // namespace

// The first lookup on an empty list draws the rivals, so this getter can change the record.
std::string UserDataModel::GetNPCName(int index) {
  if (userDataParam.NPCNames().empty()) NPCNamesRandomSetup();
  const NPCNameListEntity* row = RivalRow(userDataParam.NPCNames(), index);
  return row ? row->Name() : std::string();
}

int UserDataModel::GetNPCFlag(int index) {
  if (userDataParam.NPCNames().empty()) NPCNamesRandomSetup();
  const NPCNameListEntity* row = RivalRow(userDataParam.NPCNames(), index);
  return row ? row->FlagId() : 0;
}

// Tests the marks rather than the names; if the marks are empty, the draw replaces the names too.
bool UserDataModel::IsNPCNewCommer(int index) {
  if (userDataParam.IsNPCNewCommers().empty()) NPCNamesRandomSetup();
  const std::vector<bool>& newcomers = userDataParam.IsNPCNewCommers();
  if (index < 0 || static_cast<size_t>(index) >= newcomers.size()) return false;
  return newcomers[static_cast<size_t>(index)];
}

// Rivals fill slots from 0, so with NpcNum 3 slots 0 to 2 lose their mark. Call it before
// UpdateNextStage, which overwrites NpcNum with the next race's number.
void UserDataModel::ClearNPCNewCommerToPlayRace() {
  std::vector<bool>& newcomers = userDataParam.IsNPCNewCommers();
  const int met = std::min(userDataParam.NpcNum(), static_cast<int>(newcomers.size()));
  for (int i = 0; i < met; ++i) newcomers[static_cast<size_t>(i)] = false;
}
