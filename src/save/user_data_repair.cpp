// Values of a loaded save checked against the master tables. A save edited by hand, written by a
// damaged build or cut short holds ids the game cannot race or draw: each is mended to the
// nearest value the game can use, with one error line per field, so the game plays on. A table
// that did not load checks nothing: the player's progress is not thrown away for its sake.
#include <algorithm>
#include <string>
#include <vector>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace {

// NPC racers in one race: the field grows from one to four rivals.
constexpr int kMaxNpcNum = 4;
// Normal races between two bonus stages.
constexpr int kMaxCourceConsecutive = 4;

class Mender {
 public:
  explicit Mender(std::string file) : file_(std::move(file)) {}
  bool mended() const { return mended_; }

  void Say(const char* key, const std::string& what) {
    engine::Log::Error(file_ + ": \"" + key + "\" " + what);
    mended_ = true;
  }

  void Count(const char* key, int value, void (UserDataParam::*set)(int), UserDataParam& p) {
    if (value >= 0) return;
    Say(key, std::to_string(value) + " is below zero; 0 instead");
    (p.*set)(0);
  }

  template <class Table>
  void Id(const char* key, int value, const Table& table, const char* tableName,
          void (UserDataParam::*set)(int), UserDataParam& p, int fallback) {
    if (table.GetEntitys().empty() || table.GetEntity(value)) return;
    if (!table.GetEntity(fallback)) fallback = table.GetEntitys().front().Id();
    Say(key, std::to_string(value) + " is not in the " + tableName + "; " +
                 std::to_string(fallback) + " instead");
    (p.*set)(fallback);
  }

  template <class Table>
  void Ids(const char* key, std::vector<int>& ids, const Table& table, const char* tableName) {
    if (table.GetEntitys().empty()) return;
    std::vector<int> dropped;
    std::erase_if(ids, [&](int id) {
      if (table.GetEntity(id)) return false;
      dropped.push_back(id);
      return true;
    });
    if (dropped.empty()) return;
    Say(key, "lists " + std::to_string(dropped.size()) + " id(s) not in the " + tableName + " (" +
                 Sample(dropped) + "); dropped");
  }

 private:
  static std::string Sample(const std::vector<int>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size() && i < 5; ++i)
      text += (i ? ", " : "") + std::to_string(ids[i]);
    return ids.size() > 5 ? text + ", ..." : text;
  }

  std::string file_;
  bool mended_ = false;
};

// The first normal stage of the table: where a fresh game starts.
int FirstNormalStage(const StageInfoModel& stages) {
  for (const StageInfoEntity& row : stages.GetEntitys()) {
    if (!row.IsBonus()) return row.Id();
  }
  return stages.GetEntitys().empty() ? UserDataParam::DEFAULT_STAGE_ID
                                     : stages.GetEntitys().front().Id();
}

// Cuts UTF-8 text after `limit` characters.
std::string CutCharacters(const std::string& text, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count++ == limit) return text.substr(0, i);
  }
  return text;
}

size_t CountCharacters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void MendStages(Mender& m, UserDataParam& p) {
  const StageInfoModel& stages = ModelManager::StageInfoModel();
  const int first = FirstNormalStage(stages);
  m.Id("nextStage", p.NextStage(), stages, "stage table", &UserDataParam::SetNextStage, p, first);
  const StageInfoEntity* last = stages.GetEntity(p.LastNormalStage());
  if (!stages.GetEntitys().empty() && (!last || last->IsBonus())) {
    m.Say("lastNormalStage", std::to_string(p.LastNormalStage()) +
                                 " is not a normal stage of the stage table; " +
                                 std::to_string(first) + " instead");
    p.SetLastNormalStage(first);
  }
  m.Ids("creard_stages", p.CreardStages(), stages, "stage table");
  // The stage cycle counts the normal races since the last bonus stage: at most 3 before a
  // normal stage (the fourth leads to a bonus), 4 before a bonus stage. Past that no rule
  // would ever move the cycle on.
  const StageInfoEntity* next = stages.GetEntity(p.NextStage());
  const int most = next && next->IsBonus() ? kMaxCourceConsecutive : kMaxCourceConsecutive - 1;
  const int course = std::clamp(p.CourceConsecutive(), 0, most);
  if (!stages.GetEntitys().empty() && course != p.CourceConsecutive()) {
    m.Say("cource_consecutive", std::to_string(p.CourceConsecutive()) + " is outside 0.." +
                                    std::to_string(most) + " before stage " +
                                    std::to_string(p.NextStage()) + "; " + std::to_string(course) +
                                    " instead");
    p.SetCourceConsecutive(course);
  }
}

void MendCostumes(Mender& m, UserDataParam& p) {
  const auto& heads = ModelManager::HeadPrefabModel();
  const auto& bodies = ModelManager::BodyPrefabModel();
  const auto& slidings = ModelManager::SlidingListModel();
  m.Id("current_head", p.CurrentHead(), heads, "mask catalogue", &UserDataParam::SetCurrentHead, p,
       1);
  m.Id("current_body", p.CurrentBody(), bodies, "tights catalogue", &UserDataParam::SetCurrentBody,
       p, 1);
  m.Id("current_sliding", p.CurrentSliding(), slidings, "sliding catalogue",
       &UserDataParam::SetCurrentSliding, p, 1);
  m.Ids("unlock_head_ids", p.UnlockHeadIds(), heads, "mask catalogue");
  m.Ids("own_head_ids", p.OwnHeadIds(), heads, "mask catalogue");
  m.Ids("new_head_ids", p.NewHeadIds(), heads, "mask catalogue");
  m.Ids("unlock_body_ids", p.UnlockBodyIds(), bodies, "tights catalogue");
  m.Ids("own_body_ids", p.OwnBodyIds(), bodies, "tights catalogue");
  m.Ids("new_body_ids", p.NewBodyIds(), bodies, "tights catalogue");
  m.Ids("unlock_sliding_ids", p.UnlockSlidingIds(), slidings, "sliding catalogue");
  m.Ids("own_sliding_ids", p.OwnSlidingIds(), slidings, "sliding catalogue");
  m.Ids("new_sliding_ids", p.NewSlidingIds(), slidings, "sliding catalogue");
}

void MendCounts(Mender& m, UserDataParam& p) {
  m.Count("playNum", p.PlayNum(), &UserDataParam::SetPlayNum, p);
  m.Count("winNum", p.WinNum(), &UserDataParam::SetWinNum, p);
  m.Count("loseNum", p.LoseNum(), &UserDataParam::SetLoseNum, p);
  m.Count("winStraight", p.WinStraight(), &UserDataParam::SetWinStraight, p);
  m.Count("winStraightNonBonus", p.WinStraightNonbonus(), &UserDataParam::SetWinStraightNonbonus,
          p);
  m.Count("maxWinStraight", p.MaxWinStraight(), &UserDataParam::SetMaxWinStraight, p);
  m.Count("topCount", p.TopCount(), &UserDataParam::SetTopCount, p);
  m.Count("playNumForBonus", p.PlayNumForBonus(), &UserDataParam::SetPlayNumForBonus, p);
  const int npcNum = std::clamp(p.NpcNum(), 0, kMaxNpcNum);
  if (npcNum != p.NpcNum()) {
    m.Say("npc_num", std::to_string(p.NpcNum()) + " is outside 0.." + std::to_string(kMaxNpcNum) +
                         "; " + std::to_string(npcNum) + " instead");
    p.SetNpcNum(npcNum);
  }
}

void MendCoins(Mender& m, UserDataParam& p) {
  const auto clamp = [&](const char* key, int64_t value, void (UserDataParam::*set)(int64_t)) {
    const int64_t mended = std::clamp(value, UserDataModel::COIN_MIN, UserDataModel::COIN_MAX);
    if (mended == value) return;
    m.Say(key, std::to_string(value) + " is outside 0.." + std::to_string(UserDataModel::COIN_MAX) +
                   "; " + std::to_string(mended) + " instead");
    (p.*set)(mended);
  };
  clamp("coin", p.Coin(), &UserDataParam::SetCoin);
  clamp("totalCoin", p.TotalCoin(), &UserDataParam::SetTotalCoin);
}

// The 20 rivals are drawn together: a set the game did not write is drawn anew on first use.
void MendRivals(Mender& m, UserDataParam& p) {
  auto& names = p.NPCNames();
  auto& newcomers = p.IsNPCNewCommers();
  if (names.empty() && newcomers.empty()) return;
  const auto& table = ModelManager::NPCNameListModel();
  const bool unknown =
      !table.GetEntitys().empty() &&
      std::any_of(names.begin(), names.end(), [&](int id) { return !table.GetEntity(id); });
  if (names.size() == static_cast<size_t>(UserDataModel::NPC_NAME_NUM) &&
      newcomers.size() == names.size() && !unknown) {
    return;
  }
  m.Say("npc_names", unknown ? "lists ids not in the NPC table; new rivals will be drawn"
                             : "is not a set of " + std::to_string(UserDataModel::NPC_NAME_NUM) +
                                   " rivals with their marks; new rivals will be drawn");
  names.clear();
  newcomers.clear();
}

}  // namespace

bool UserDataModel::NormaliseLoaded() {
  Mender m(SaveFilePath());
  UserDataParam& p = userDataParam;
  MendCoins(m, p);
  MendCounts(m, p);
  MendStages(m, p);
  MendCostumes(m, p);
  MendRivals(m, p);
  // The name field on the title takes at most this many characters; longer text never shows
  // and makes every frame that lays it out slow.
  const size_t length = CountCharacters(p.PlayerName());
  if (length > static_cast<size_t>(UserDataParam::PLAYER_NAME_LIMIT)) {
    m.Say("player_name", "has " + std::to_string(length) + " characters; cut to " +
                             std::to_string(UserDataParam::PLAYER_NAME_LIMIT));
    p.SetPlayerName(CutCharacters(p.PlayerName(), UserDataParam::PLAYER_NAME_LIMIT));
  }
  return m.mended();
}
