#pragma once
// The save record: all of the player's progress. Its fields, in declaration order, are the keys
// of the save file in the same order.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class UserDataParam {
 public:
  static constexpr int USER_DATA_VERSION = 5;
  static constexpr int DEFAULT_STAGE_ID = 1;
  static constexpr int DEFAULT_NPC_NUM = 1;
  // Characters of the player's name: the title's name field takes no more.
  static constexpr int PLAYER_NAME_LIMIT = 10;

  // Every scalar back to its default (the initialisers below), every list emptied.
  void ResetUserData() { *this = UserDataParam(); }

  // The record as the save file's object, every key in file order.
  nlohmann::ordered_json ToJsonObject() const;
  // Fills this record from a save file's object: absent keys keep their current values; a value
  // of the wrong type fails the whole read (false, `error` set, the record partly filled).
  bool FromJsonObject(const nlohmann::json& object, std::string& error);

  bool operator==(const UserDataParam&) const = default;

  int Version() const { return version_; }
  void SetVersion(int v) { version_ = v; }
  int Tutorial() const { return tutorial_; }
  void SetTutorial(int v) { tutorial_ = v; }
  int LastLoginDay() const { return last_login_day_; }
  void SetLastLoginDay(int v) { last_login_day_ = v; }
  bool SEOn() const { return se_on_; }
  void SetSEOn(bool v) { se_on_ = v; }
  bool VibOn() const { return vib_on_; }
  void SetVibOn(bool v) { vib_on_ = v; }
  const std::string& PlayerName() const { return player_name_; }
  void SetPlayerName(std::string v) { player_name_ = std::move(v); }
  int CurrentHead() const { return current_head_; }
  void SetCurrentHead(int v) { current_head_ = v; }
  int CurrentBody() const { return current_body_; }
  void SetCurrentBody(int v) { current_body_ = v; }
  int CurrentSliding() const { return current_sliding_; }
  void SetCurrentSliding(int v) { current_sliding_ = v; }
  int64_t Coin() const { return coin_; }
  void SetCoin(int64_t v) { coin_ = v; }
  int64_t TotalCoin() const { return totalCoin_; }
  void SetTotalCoin(int64_t v) { totalCoin_ = v; }
  int PlayNum() const { return playNum_; }
  void SetPlayNum(int v) { playNum_ = v; }
  int WinNum() const { return winNum_; }
  void SetWinNum(int v) { winNum_ = v; }
  int LoseNum() const { return loseNum_; }
  void SetLoseNum(int v) { loseNum_ = v; }
  int NextStage() const { return nextStage_; }
  void SetNextStage(int v) { nextStage_ = v; }
  int WinStraight() const { return winStraight_; }
  void SetWinStraight(int v) { winStraight_ = v; }
  int WinStraightNonbonus() const { return winStraightNonBonus_; }
  void SetWinStraightNonbonus(int v) { winStraightNonBonus_ = v; }
  int MaxWinStraight() const { return maxWinStraight_; }
  void SetMaxWinStraight(int v) { maxWinStraight_ = v; }
  bool IsFinishedReview() const { return isFinishedReview_; }
  void SetIsFinishedReview(bool v) { isFinishedReview_ = v; }
  int FlagID() const { return flag_id_; }
  void SetFlagID(int v) { flag_id_ = v; }
  int TopCount() const { return topCount_; }
  void SetTopCount(int v) { topCount_ = v; }
  int CourceConsecutive() const { return cource_consecutive_; }
  void SetCourceConsecutive(int v) { cource_consecutive_ = v; }
  bool IsWorstCourceConsecutive() const { return is_worst_cource_consecutive_; }
  void SetIsWorstCourceConsecutive(bool v) { is_worst_cource_consecutive_ = v; }
  int NpcNum() const { return npc_num_; }
  void SetNpcNum(int v) { npc_num_ = v; }
  int LastNormalStage() const { return lastNormalStage_; }
  void SetLastNormalStage(int v) { lastNormalStage_ = v; }
  int PlayNumForBonus() const { return playNumForBonus_; }
  void SetPlayNumForBonus(int v) { playNumForBonus_ = v; }

  // The lists, read and written in place.
  std::vector<int>& UnlockHeadIds() { return unlock_head_ids_; }
  const std::vector<int>& UnlockHeadIds() const { return unlock_head_ids_; }
  std::vector<int>& UnlockBodyIds() { return unlock_body_ids_; }
  const std::vector<int>& UnlockBodyIds() const { return unlock_body_ids_; }
  std::vector<int>& UnlockSlidingIds() { return unlock_sliding_ids_; }
  const std::vector<int>& UnlockSlidingIds() const { return unlock_sliding_ids_; }
  std::vector<int>& OwnHeadIds() { return own_head_ids_; }
  const std::vector<int>& OwnHeadIds() const { return own_head_ids_; }
  std::vector<int>& OwnBodyIds() { return own_body_ids_; }
  const std::vector<int>& OwnBodyIds() const { return own_body_ids_; }
  std::vector<int>& OwnSlidingIds() { return own_sliding_ids_; }
  const std::vector<int>& OwnSlidingIds() const { return own_sliding_ids_; }
  std::vector<int>& NewHeadIds() { return new_head_ids_; }
  const std::vector<int>& NewHeadIds() const { return new_head_ids_; }
  std::vector<int>& NewBodyIds() { return new_body_ids_; }
  const std::vector<int>& NewBodyIds() const { return new_body_ids_; }
  std::vector<int>& NewSlidingIds() { return new_sliding_ids_; }
  const std::vector<int>& NewSlidingIds() const { return new_sliding_ids_; }
  std::vector<int>& CreardStages() { return creard_stages_; }
  const std::vector<int>& CreardStages() const { return creard_stages_; }
  std::vector<int>& NPCNames() { return npc_names_; }
  const std::vector<int>& NPCNames() const { return npc_names_; }
  std::vector<bool>& IsNPCNewCommers() { return npc_new_commer_; }
  const std::vector<bool>& IsNPCNewCommers() const { return npc_new_commer_; }

 private:
  template <class Self, class V>
  static void Fields(Self& self, V& v);

  int version_ = USER_DATA_VERSION;
  int tutorial_ = 0;
  int last_login_day_ = 0;  // year * 10000 + month * 100 + day
  bool se_on_ = true;
  bool vib_on_ = true;
  std::string player_name_ = "Player";
  int current_head_ = 1;
  int current_body_ = 1;
  int current_sliding_ = 1;
  int64_t coin_ = 0;       // spendable balance, 0..9999999999
  int64_t totalCoin_ = 0;  // lifetime points earned, 0..9999999999
  int playNum_ = 0;
  int winNum_ = 0;
  int loseNum_ = 0;
  int nextStage_ = DEFAULT_STAGE_ID;
  int winStraight_ = 0;
  int winStraightNonBonus_ = 0;
  int maxWinStraight_ = 0;
  bool isFinishedReview_ = false;
  int flag_id_ = 1;
  int topCount_ = 0;
  int cource_consecutive_ = 0;  // normal races since the last bonus stage, 0..4
  bool is_worst_cource_consecutive_ = false;
  int npc_num_ = DEFAULT_NPC_NUM;  // computer racers in the next race, 0..4
  int lastNormalStage_ = DEFAULT_STAGE_ID;
  int playNumForBonus_ = 0;
  std::vector<int> unlock_head_ids_;
  std::vector<int> unlock_body_ids_;
  std::vector<int> unlock_sliding_ids_;
  std::vector<int> own_head_ids_;
  std::vector<int> own_body_ids_;
  std::vector<int> own_sliding_ids_;
  std::vector<int> new_head_ids_;
  std::vector<int> new_body_ids_;
  std::vector<int> new_sliding_ids_;
  std::vector<int> creard_stages_;
  std::vector<int> npc_names_;        // the 20 rivals' NPCNameList ids, in slot order
  std::vector<bool> npc_new_commer_;  // per rival: not raced against yet
};
