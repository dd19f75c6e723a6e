/*
 * Turns the JSON text of the effect table into SeParam rows and appends them to the entity's list.
 * ParseRows checks the outer shape of the document and hands each element of "list" to ReadRow,
 * which checks the types of the keys. A load is all or nothing: one bad row discards the rows read
 * before it, so the list changes only after the whole text has passed.
 */
#include "audio/se_param_entity.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {

using nlohmann::json;

// An absent key keeps the default already in `out`, but a key present with null fails its type
// check. On failure `out` may be half filled; ParseRows drops it.
bool ReadRow(const json& row, SeParam& out, std::string* error) {
  if (!row.is_object()) {
    *error = "a row of \"list\" is not an object";
    return false;
  }
  if (auto it = row.find("id"); it != row.end()) {
    // The range is tested before the conversion, because get<int32_t> would narrow silently:
    // 2147483648 is refused here. So is 3.0, which JSON parsing stores as a floating-point number.
    if (!it->is_number_integer() || *it < std::numeric_limits<int32_t>::min() ||
        *it > std::numeric_limits<int32_t>::max()) {
      *error = "\"id\" is not a 32-bit integer: " + it->dump();
      return false;
    }
    out.id = it->get<int32_t>();
  }
  if (auto it = row.find("name"); it != row.end()) {
    if (!it->is_string()) {
      *error = "\"name\" is not a string: " + it->dump();
      return false;
    }
    out.name = it->get<std::string>();
  }
  if (auto it = row.find("loop"); it != row.end()) {
    if (!it->is_boolean()) {
      *error = "\"loop\" is not a boolean: " + it->dump();
      return false;
    }
    out.loop = it->get<bool>();
  }
  return true;
}

}  // namespace

std::optional<std::vector<SeParam>> SeParamEntity::ParseRows(std::string_view text,
                                                             std::string* error) {
  std::string message;
  // A caller may pass null; the local string then takes the message, so the writes below need no
  // check.
  if (!error) error = &message;
  // json::parse throws on blank text, so a blank table is answered before it.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::vector<SeParam>{};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    *error = e.what();
    return std::nullopt;
  }
  std::vector<SeParam> rows;
  if (doc.is_null()) return rows;
  if (!doc.is_object()) {
    *error = "the table is not a JSON object";
    return std::nullopt;
  }
  auto list = doc.find("list");
  if (list == doc.end() || list->is_null()) return rows;
  if (!list->is_array()) {
    *error = "\"list\" is not an array";
    return std::nullopt;
  }
  for (const json& row : *list) {
    SeParam param;
    if (!ReadRow(row, param, error)) return std::nullopt;
    rows.push_back(std::move(param));
  }
  return rows;
}

void SeParamEntity::addSeData(std::string_view text) {
  std::string error;
  auto rows = ParseRows(text, &error);
  if (!rows) {
    engine::Log::Error("ERROR json parse SE");
    engine::Log::Error(error);
    return;
  }
  // Rows go after those already present, so a second load never replaces a row with the same id.
  addParams(*rows);
}

void SeParamEntity::addParams(const std::vector<SeParam>& params) {
  list.insert(list.end(), params.begin(), params.end());
}
