/*
 * Keeps the sound-effect table and turns play requests into callbacks. Rows come in as JSON text,
 * playSE() looks one up by id and passes it to the bound player, and the other controls store
 * their value, if they have one, and forward it. Unbound callbacks are skipped.
 */
#include "audio/se_model.h"

#include <nlohmann/json.hpp>

#include "data/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/trace.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/string_util.h"

void SeModel::addSeData(std::string_view path) {
  // Load() is tried only when a file is found; a missing file, a failed load and an empty document
  // then share the one error below.
  const bool present =
      engine::Resources::FindFile(path, engine::TextAsset::Extensions()).has_value();
  auto asset = present ? engine::Resources::Load<engine::TextAsset>(path) : nullptr;
  // Without its table the game has no sound at all: say so, once, naming the table.
  if (!asset || gamedata::IsEmptyDocument(asset->text)) {
    engine::Log::Error(StringUtil::Format("ERROR cant load {0}", path));
    return;
  }
  _entity.addSeData(asset->text);
}

void SeModel::addJsonData(std::string_view path) {
  if (!engine::Resources::FindFile(path, engine::TextAsset::Extensions())) {
    engine::Log::Error(StringUtil::Format("ERROT cant load {0}", path));
    return;
  }
  auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) return;
  if (gamedata::IsEmptyDocument(asset->text)) {
    engine::Log::Error(StringUtil::Format("ERROT cant load {0}", path));
    return;
  }
  std::string error;
  // The text is parsed in full before anything is added, so a bad document leaves the table as it
  // was.
  auto rows = SeParamEntity::ParseRows(asset->text, &error);
  if (!rows) {
    engine::Log::Error("ERROR json parse SeParamEntity");
    engine::Log::Error(error);
    return;
  }
  _entity.addParams(*rows);
}

void SeModel::playSE(SENumber id) {
  // With sound effects switched off in the user data, the request ends here and leaves no trace
  // event either. Mute is not checked, so a muted request still reaches the player.
  if (!ModelManager::UserDataModel().GetSEOn()) return;
  const SeParam* found = getSeParam(static_cast<int32_t>(id));
  if (!found) return;
  const SeParam row = *found;  // a callback may add rows and move the table
  engine::Trace::Event("se", {{"id", row.id}, {"clip", row.name}, {"loop", row.loop}});
  if (DelegatePlaySE) DelegatePlaySE(row);
  // Sends the stored volume again once the player has had the row.
  setVolume(Volume);
}

// The first row with the id wins if there are duplicates. The pointer leads into the list, so it
// must not be kept while rows are added.
const SeParam* SeModel::getSeParam(int32_t id) const {
  for (const SeParam& param : _entity.list) {
    if (param.id == id) return &param;
  }
  return nullptr;
}

std::string SeModel::getSeName(int32_t id) const {
  const SeParam* param = getSeParam(id);
  // An unknown id gives an empty name, the same as a row whose name is empty.
  return param ? param->name : std::string();
}

std::string SeModel::ToJson() const {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const SeParam& p : _entity.list) {
    rows.push_back({{"id", p.id}, {"name", p.name}, {"loop", p.loop}});
  }
  nlohmann::ordered_json doc;
  doc["list"] = std::move(rows);
  // Indents by four spaces. Invalid UTF-8 in a name is replaced, where the default handler would
  // throw.
  return doc.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SeModel::setVolume(float volume) {
  Volume = volume;
  if (DelegateSetSEVolume) DelegateSetSEVolume(volume);
}

void SeModel::setMute(bool mute) {
  Mute = mute;
  if (DelegateMuteSE) DelegateMuteSE(mute);
}

void SeModel::stopSE() {
  if (DelegateStopSE) DelegateStopSE();
}

void SeModel::stopLoopSE() {
  if (DelegateStopLoopSE) DelegateStopLoopSE();
}

void SeModel::pauseSE() {
  if (DelegatePauesSE) DelegatePauesSE();
}

void SeModel::resumeSE() {
  if (DelegateResumeSE) DelegateResumeSE();
}
