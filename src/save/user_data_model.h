#pragma once
// The one store of the player's progress: owns the save record, reads and writes the save file,
// and holds the rules that turn races into progress (unlocks, next stage, streaks, rivals).
// Every other part of the game reads and changes progress only through here.
#include <cstdint>
#include <string>
#include <vector>

#include "save/user_data_param.h"

class UserDataModel {
 public:
  static constexpr int64_t COIN_MIN = 0;
  static constexpr int64_t COIN_MAX = 9999999999;
  // Rivals drawn per set: one per NPC slot of a race.
  static constexpr int NPC_NAME_NUM = 20;

  UserDataParam& getUserDataParam() { return userDataParam; }
  const UserDataParam& getUserDataParam() const { return userDataParam; }

  // --- save file (user_data_file.cpp) ---
  // "DataBase/save.json" under the platform's persistent data folder.
  static std::string SaveFilePath();
  // Writes the record; the previous file survives any failure (written beside it, then
  // renamed over it). A save that Load refused or mended is first moved aside as
  // "save.json.unreadable-<date>" or "save.json.mended-<date>" (the newest KEPT_COPIES of each
  // kept); a save of a newer version is never written over. True when the new file is in place.
  bool Save();
  // Replaces the record from the save file; keeps the current one when the file is missing or
  // unreadable. Values outside the tables are mended (one error line each). True when the
  // record was replaced.
  bool Load();
  // The parsing half of Load, for text already read.
  bool LoadText(const std::string& text);
  // Copies of refused or mended saves kept beside the save, per kind.
  static constexpr int KEPT_COPIES = 3;
  // True after loading a save of a newer version: this session does not write the file.
  bool IsSaveReadOnly() const { return neverOverwrite_; }
  // Defaults, new rivals, then Save.
  void ResetUserData();

  // What the player is to be told on screen about the save, each kind once a run.
  enum class Notice {
    None,
    UnreadableKept,  // Load found a save it could not take; the file is kept beside the new one
    NewerNotSaved,   // a newer game's save: kept as it is, and this run saves nothing
    CannotWrite,     // a save could not be written: progress is not kept
  };
  // The oldest notice not yet taken; None when there is nothing new.
  Notice TakeNotice();

  // --- player, options, review ---
  void SetPlayerName(std::string name) { userDataParam.SetPlayerName(std::move(name)); }
  const std::string& GetPlayerName() const { return userDataParam.PlayerName(); }
  bool GetSEOn() const { return userDataParam.SEOn(); }
  void SetSEOn(bool on) { userDataParam.SetSEOn(on); }
  bool GetVibOn() const { return userDataParam.VibOn(); }
  void SetVibOn(bool on) { userDataParam.SetVibOn(on); }
  bool IsFinishedReview() const { return userDataParam.IsFinishedReview(); }
  void SetFinishedReview(bool finished) { userDataParam.SetIsFinishedReview(finished); }
  void SetFlagID(int id) { userDataParam.SetFlagID(id); }
  int GetFlagID() const { return userDataParam.FlagID(); }

  // --- coins: balances always stay within [COIN_MIN, COIN_MAX] ---
  int64_t GetCoin() const { return userDataParam.Coin(); }
  void SetCoin(int64_t coin);
  // Adds to the balance and to the lifetime total (a negative amount lowers both).
  void AddCoin(int64_t coin);
  int64_t GetTotalCoin() const { return userDataParam.TotalCoin(); }
  void SetTotalCoin(int64_t coin);
  // Pays `use` from the balance; false and no change when the balance is smaller.
  bool UseCoin(int use);

  // --- costumes: unlocking marks an id new the first time; owning never does ---
  int GetCurrentHeadId() const { return userDataParam.CurrentHead(); }
  void SetCurrentHeadId(int id) { userDataParam.SetCurrentHead(id); }
  bool IsUnlockHead(int id) const;
  void AddUnlockHead(int id);
  void AddUnlockHead(const std::vector<int>& ids);
  bool IsOwnHead(int id) const;
  void AddOwnHead(int id);
  void AddOwnHead(const std::vector<int>& ids);
  bool IsNewHead(int id) const;
  void VerifiedNewHead(int id);
  void ClearNewHead() { userDataParam.NewHeadIds().clear(); }
  std::vector<int>& GetNewHeads() { return userDataParam.NewHeadIds(); }

  int GetCurrentBodyId() const { return userDataParam.CurrentBody(); }
  void SetCurrentBodyId(int id) { userDataParam.SetCurrentBody(id); }
  bool IsUnlockBody(int id) const;
  void AddUnlockBody(int id);
  void AddUnlockBody(const std::vector<int>& ids);
  bool IsOwnBody(int id) const;
  void AddOwnBody(int id);
  void AddOwnBody(const std::vector<int>& ids);
  bool IsNewBody(int id) const;
  void VerifiedNewBody(int id);
  void ClearNewBody() { userDataParam.NewBodyIds().clear(); }
  std::vector<int>& GetNewBodys() { return userDataParam.NewBodyIds(); }

  int GetCurrentSlidingId() const { return userDataParam.CurrentSliding(); }
  void SetCurrentSlidingId(int id) { userDataParam.SetCurrentSliding(id); }
  bool IsUnlockSliding(int id) const;
  void AddUnlockSliding(int id);
  void AddUnlockSliding(const std::vector<int>& ids);
  bool IsOwnSliding(int id) const;
  void AddOwnSliding(int id);
  void AddOwnSliding(const std::vector<int>& ids);
  bool IsNewSliding(int id) const;
  void VerifiedNewSliding(int id);
  void ClearNewSliding() { userDataParam.NewSlidingIds().clear(); }
  std::vector<int>& GetNewSlidings() { return userDataParam.NewSlidingIds(); }

  // --- counters (saturate at the int range instead of wrapping) ---
  int GetPlayNum() const { return userDataParam.PlayNum(); }
  void SetPlayNum(int num) { userDataParam.SetPlayNum(num); }
  void AddPlayNum(int num);
  int GetWinNum() const { return userDataParam.WinNum(); }
  void SetWinNum(int num) { userDataParam.SetWinNum(num); }
  void AddWinNum(int num);
  int GetLoseNum() const { return userDataParam.LoseNum(); }
  void SetLoseNum(int num) { userDataParam.SetLoseNum(num); }
  void AddLoseNum(int num);

  // --- progression rules (user_data_progression.cpp) ---
  // Owns and unlocks the free costumes whose conditions hold, and unlocks the bought ones.
  void UpdateUnlock();
  void AddCleardStage(int stage);
  bool CheckCleardStage(int stage) const;
  int GetNextStage() const { return userDataParam.NextStage(); }
  // Also remembers the stage as the last normal stage unless it is a bonus stage.
  void SetNextStage(int stage);
  // Chooses the next stage and field size: four normal races with 1 to 4 rivals, the course
  // changing after the second, then a bonus stage raced alone.
  void UpdateNextStage();
  int GetWinStraight() const { return userDataParam.WinStraight(); }
  int GetWinStraightNonBonus() const { return userDataParam.WinStraightNonbonus(); }
  void SetWinStraight(int num);
  void AddWinStraight();
  int GetNpcNum() const { return userDataParam.NpcNum(); }
  void SetNpcNum(int num) { userDataParam.SetNpcNum(num); }
  // Returns the count, then increments it.
  int AddTopcount();
  void SetIsWorstCourceConsecutive(bool worst) { userDataParam.SetIsWorstCourceConsecutive(worst); }
  bool isAvailableLoginBonus() const;
  void updateLoginDay();
  // Draws NPC_NAME_NUM distinct rivals from the name table (fewer if the table is smaller).
  void NPCNamesRandomSetup();
  // Rival `index`'s name and flag; empty and 0 for a rival the table does not know.
  std::string GetNPCName(int index);
  int GetNPCFlag(int index);
  // Whether rival `index` has not raced yet (false for a slot without a rival).
  bool IsNPCNewCommer(int index);
  // The first `npc_num` rivals have now been met.
  void ClearNPCNewCommerToPlayRace();

  // Today's local date as year * 10000 + month * 100 + day.
  static int TodayKey();

 private:
  bool IsBonusStage(int stage) const;
  // Keeps loaded values inside what the game can use (user_data_repair.cpp); true when any
  // value had to be mended.
  bool NormaliseLoaded();
  // Moves the save on disk aside before it is first written over; false when it could not be.
  bool KeepAside(const std::string& path);
  // Save without the checks of what Load found: false on any failure.
  bool WriteSave();
  // Queues `notice` unless it was raised before in this run.
  void Raise(Notice notice);

  UserDataParam userDataParam;
  // What Load found on disk and Save must respect: "unreadable" or "mended" when the file is
  // to be moved aside before its first overwrite (empty: nothing to keep).
  std::string keepAsideKind_;
  bool neverOverwrite_ = false;
  std::vector<Notice> notices_;  // raised, not yet taken
  std::vector<Notice> raised_;   // every kind raised this run
};
