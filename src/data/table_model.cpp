/*
 * Sorts a table text into empty, failed or usable before the table templates walk its rows, and
 * words the error lines that tables of different types share.
 */
#include "data/table_model.h"

#include <nlohmann/json.hpp>

#include "data/json_fields.h"
#include "engine/core/log.h"

namespace gamedata {

TableDocument ReadTableDocument(const std::string& text, nlohmann::json& document,
                                std::string& error) {
  if (!ParseJsonDocument(text, document, error)) return TableDocument::Failed;
  if (document.is_null()) return TableDocument::Empty;
  if (!document.is_object()) {
    error = "expected a JSON object";
    return TableDocument::Failed;
  }
  // A missing list still ends as Rows, so the caller has to look the key up again before
  // iterating.
  auto list = document.find("list");
  if (list != document.end() && !list->is_array()) {
    error = "\"list\": expected an array of rows";
    return TableDocument::Failed;
  }
  return TableDocument::Rows;
}

void LogCantLoad(std::string_view filePath) {
  engine::Log::Error("ERROR cant load " + std::string(filePath));
}

void LogParseFailure(const char* className, const std::string& error) {
  engine::Log::Error(std::string("ERROR json parse ") + className);
  engine::Log::Error(error);
}

}  // namespace gamedata
