/*
 * Fills a table from resource text and turns it back into text. AddJsonData fetches the resource
 * and hands its text to AddJsonText, which builds the rows on the side through the record's Fields
 * and appends them at the end; ToJson runs the same Fields with a writer.
 */
#pragma once
// Reading and writing a master table (TableModel's AddJsonData, AddJsonText and ToJson): only
// the files that load or write a table include this, and with it the JSON library.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/json_fields.h"
#include "data/table_model.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

template <class E>
void TableModel<E>::AddJsonData(std::string_view filePath) {
  auto asset = engine::Resources::Load<engine::TextAsset>(filePath);
  if (!asset) {
    gamedata::LogCantLoad(filePath);
    return;
  }
  // An empty resource is reported as unloadable here, whereas empty text given straight to
  // AddJsonText adds nothing and logs nothing.
  if (gamedata::IsEmptyDocument(asset->text)) return gamedata::LogCantLoad(filePath);
  AddJsonText(asset->text);
}

template <class E>
void TableModel<E>::AddJsonText(const std::string& text) {
  nlohmann::json document;
  std::string error;
  const auto kind = gamedata::ReadTableDocument(text, document, error);
  if (kind == gamedata::TableDocument::Failed)
    return gamedata::LogParseFailure(E::kClassName, error);
  if (kind == gamedata::TableDocument::Empty) return;
  auto found = document.find("list");
  if (found == document.end()) return;
  // Rows gather here first, so a bad fifth row leaves the table as it was instead of four rows
  // longer.
  std::vector<E> rows;
  rows.reserve(found->size());
  for (const nlohmann::json& object : *found) {
    gamedata::JsonFieldReader reader(object);
    E row;
    E::Fields(row, reader);
    if (!reader.ok()) return gamedata::LogParseFailure(E::kClassName, reader.error());
    rows.push_back(std::move(row));
  }
  list.insert(list.end(), std::make_move_iterator(rows.begin()),
              std::make_move_iterator(rows.end()));
}

template <class E>
std::string TableModel<E>::ToJson() const {
  // The ordered JSON type keeps the keys in the order Fields visits them.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const E& row : list) {
    gamedata::JsonFieldWriter writer;
    E::Fields(row, writer);
    rows.push_back(std::move(writer.object()));
  }
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["list"] = std::move(rows);
  return gamedata::DumpIndented(document);
}
