// Feeds arbitrary bytes to every master-table loader. Loading must not crash; what loads must
// answer lookups and filters, and write out as a document that loads back to the same table.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/parameter_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/log.h"

namespace {

// Comparing the written text checks every field that ToJson writes without naming any, so one
// template serves all the tables. Input that yields no rows is checked too: an empty table must
// also write a document that loads back the same.
template <class Model>
void CheckRoundTrip(const std::string& text) {
  Model model;
  model.AddJsonText(text);
  const std::string written = model.ToJson();
  Model reloaded;
  reloaded.AddJsonText(written);
  // The row count catches rows lost or merged on reload.
  if (reloaded.GetEntitys().size() != model.GetEntitys().size()) abort();
  if (reloaded.ToJson() != written) abort();
  for (const auto& row : model.GetEntitys()) {
    // Both lookups must find every id the table lists, even if ids repeat; which of the repeated
    // rows they return is not checked.
    if (model.GetEntity(row.Id()) == nullptr || model.GetIndex(row.Id()) < 0) abort();
  }
}

template <class Catalogue>
void CheckFilters(const std::string& text) {
  Catalogue model;
  model.AddJsonText(text);
  // Both filters get the same progress values, so whatever is owned should also be unlocked. Only
  // the sizes are compared, not the rows themselves.
  const auto owned = model.GetOwnEntitys(5000, 10, 3, 7, 2);
  const auto unlocked = model.GetUnlockEntitys(5000, 10, 3, 7, 2);
  if (owned.size() > unlocked.size() || unlocked.size() > model.GetEntitys().size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip<ParameterListModel>(text);
  CheckRoundTrip<StageInfoModel>(text);
  CheckRoundTrip<HeadPrefabModel>(text);
  CheckRoundTrip<BodyPrefabModel>(text);
  CheckRoundTrip<SlidingListModel>(text);
  CheckRoundTrip<NPCNameListModel>(text);
  CheckFilters<HeadPrefabModel>(text);
  CheckFilters<BodyPrefabModel>(text);
  CheckFilters<SlidingListModel>(text);

  // The fuzzed table may lack these ids or hold unusable values for them. The results are dropped
  // because the lookups only have to return.
  ParameterListModel parameters;
  parameters.AddJsonText(text);
  (void)parameters.GetIntParam(ParameterListModel::PARAMETER_ID::FirstRank1);
  (void)parameters.GetFloatParam(ParameterListModel::PARAMETER_ID::RewardBonus);
  return 0;
}
