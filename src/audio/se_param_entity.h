#pragma once
// The sound-effect table "GameData/SeList": which clip under "Sound/SE/" each effect id plays and
// whether it loops.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One row.
struct SeParam {
  int32_t id = 0;     // the SeModel::SENumber
  std::string name;   // clip name under "Sound/SE/"
  bool loop = false;  // true: the loop channel, repeating; false: a one-shot
};

class SeParamEntity {
 public:
  std::vector<SeParam> list;  // file order

  // The rows of a table text, or nullopt with the parser's message in `error`. Text that holds
  // nothing (empty, or null) gives no rows. Missing keys take the row defaults.
  static std::optional<std::vector<SeParam>> ParseRows(std::string_view text, std::string* error);

  // Parses the text and appends its rows; a text that does not parse is logged and adds nothing.
  void addSeData(std::string_view text);
  void addParams(const std::vector<SeParam>& params);
  void addParam(const SeParam& param) { list.push_back(param); }
  const std::vector<SeParam>& getParams() const { return list; }
};
