#pragma once
// The shape every master table shares: an ordered list of rows read from a JSON text resource
// {"list": [{...}, ...]}, looked up by id. Rows keep file order; ids need be neither unique nor
// dense, and a lookup takes the first row with the id. Tables are filled once at start-up.
//
// A row record E provides `static constexpr const char* kClassName` (named in the parse-failure
// message) and `template <class Self, class V> static void Fields(Self&, V&)`, which visits its
// serialised fields in file order (see json_fields.h). Loading and writing a table takes
// data/table_model_json.h.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gamedata {

enum class TableDocument { Empty, Failed, Rows };

// Splits a table document into its row objects. Empty text (or JSON null) is Empty; a syntax
// error, a document that is not an object, or a "list" that is not an array is Failed with
// `error` set; otherwise Rows (a document without "list" has no rows).
TableDocument ReadTableDocument(const std::string& text, nlohmann::json& document,
                                std::string& error);
void LogCantLoad(std::string_view filePath);
void LogParseFailure(const char* className, const std::string& error);

}  // namespace gamedata

template <class E>
class TableModel {
 public:
  // Loads the text resource at `filePath` and appends its rows. Earlier rows stay, so loading
  // the same path twice duplicates every row. (The three readers and writers are in
  // data/table_model_json.h, so that only the files that load or write a table parse JSON.)
  void AddJsonData(std::string_view filePath);
  // The parsing half of AddJsonData: all rows of the document, or none when any row is bad.
  void AddJsonText(const std::string& text);
  // The whole table as an indented document of the same shape.
  std::string ToJson() const;

  void AddEntity(E entity) { list.push_back(std::move(entity)); }
  // The live rows; readers must not keep references across a load.
  const std::vector<E>& GetEntitys() const { return list; }

  // The first row with `id`, or null.
  const E* GetEntity(int id) const {
    const int index = GetIndex(id);
    return index < 0 ? nullptr : &list[static_cast<size_t>(index)];
  }
  // Position of the first row with `id`, or -1.
  int GetIndex(int id) const {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].Id() == id) return static_cast<int>(i);
    }
    return -1;
  }

 protected:
  std::vector<E> list;
};
