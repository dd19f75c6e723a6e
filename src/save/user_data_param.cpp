/*
 * Turns the save record into a JSON object and back. Both directions walk one shared field list,
 * with a writer or a reader as the visitor, so keys and order cannot drift apart.
 */
#include "save/user_data_param.h"

#include "data/json_fields.h"

// Self is const when writing and mutable when reading. A new member must be listed here to be
// saved. The key strings are the file format, odd spellings included: after a renaming, the value
// under the old key would no longer be read.
template <class Self, class V>
void UserDataParam::Fields(Self& self, V& v) {
  v("version", self.version_);
  v("tutorial", self.tutorial_);
  v("last_login_day", self.last_login_day_);
  v("se_on", self.se_on_);
  v("vib_on", self.vib_on_);
  v("player_name", self.player_name_);
  v("current_head", self.current_head_);
  v("current_body", self.current_body_);
  v("current_sliding", self.current_sliding_);
  v("coin", self.coin_);
  v("totalCoin", self.totalCoin_);
  v("playNum", self.playNum_);
  v("winNum", self.winNum_);
  v("loseNum", self.loseNum_);
  v("nextStage", self.nextStage_);
  v("winStraight", self.winStraight_);
  v("winStraightNonBonus", self.winStraightNonBonus_);
  v("maxWinStraight", self.maxWinStraight_);
  v("isFinishedReview", self.isFinishedReview_);
  v("flag_id", self.flag_id_);
  v("topCount", self.topCount_);
  v("cource_consecutive", self.cource_consecutive_);
  v("is_worst_cource_consecutive", self.is_worst_cource_consecutive_);
  v("npc_num", self.npc_num_);
  v("lastNormalStage", self.lastNormalStage_);
  v("playNumForBonus", self.playNumForBonus_);
  v("unlock_head_ids", self.unlock_head_ids_);
  v("unlock_body_ids", self.unlock_body_ids_);
  v("unlock_sliding_ids", self.unlock_sliding_ids_);
  v("own_head_ids", self.own_head_ids_);
  v("own_body_ids", self.own_body_ids_);
  v("own_sliding_ids", self.own_sliding_ids_);
  v("new_head_ids", self.new_head_ids_);
  v("new_body_ids", self.new_body_ids_);
  v("new_sliding_ids", self.new_sliding_ids_);
  v("creard_stages", self.creard_stages_);
  v("npc_names", self.npc_names_);
  v("npc_new_commer", self.npc_new_commer_);
}

nlohmann::ordered_json UserDataParam::ToJsonObject() const {
  gamedata::JsonFieldWriter writer;
  Fields(*this, writer);
  // The object belongs to the writer, so without the move it would be copied.
  return std::move(writer.object());
}

// Success is known only after the whole walk, so LoadText reads into a temporary record and
// replaces the live one afterwards.
bool UserDataParam::FromJsonObject(const nlohmann::json& object, std::string& error) {
  gamedata::JsonFieldReader reader(object);
  Fields(*this, reader);
  if (!reader.ok()) error = reader.error();
  return reader.ok();
}
