#pragma once
// Reading and writing the serialised fields of the master-table rows and the save record.
// Each record lists its fields once, in file order, in a `Fields(self, visitor)` function; the
// reader and the writer below are the two visitors. Reading is strict about types (a string
// where a number belongs, 3.7 or 9999999999 for a 32-bit field) so that a damaged document is
// reported instead of being silently truncated; absent keys keep the field's default and keys
// the record does not know are ignored.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gamedata {

class JsonFieldReader {
 public:
  // `object` must be a JSON object; anything else is reported as an error.
  explicit JsonFieldReader(const nlohmann::json& object);

  void operator()(const char* key, int& field);
  // Any JSON number, saturated to the 64-bit range and truncated toward zero.
  void operator()(const char* key, int64_t& field);
  void operator()(const char* key, bool& field);
  void operator()(const char* key, std::string& field);
  void operator()(const char* key, std::vector<int>& field);
  void operator()(const char* key, std::vector<bool>& field);

  bool ok() const { return error_.empty(); }
  // The first problem met, e.g. `"id": expected a 32-bit integer`.
  const std::string& error() const { return error_; }

 private:
  const nlohmann::json* Find(const char* key);
  void Fail(const char* key, const char* expected);

  const nlohmann::json& object_;
  std::string error_;
};

// Builds an object with the fields as keys, in the order visited.
class JsonFieldWriter {
 public:
  template <class T>
  void operator()(const char* key, const T& field) {
    object_[key] = field;
  }
  nlohmann::ordered_json& object() { return object_; }

 private:
  nlohmann::ordered_json object_ = nlohmann::ordered_json::object();
};

// Parses a whole JSON document. Empty (or only white space and a byte-order mark) gives a
// null value and true; a syntax error gives false with the parser's message.
// True for a text that holds no document at all: empty, only white space, or JSON null. A master
// table like that is as good as missing.
bool IsEmptyDocument(const std::string& text);
bool ParseJsonDocument(const std::string& text, nlohmann::json& out, std::string& error);

// Indented text with four spaces; bytes that are not UTF-8 become U+FFFD instead of failing.
std::string DumpIndented(const nlohmann::ordered_json& document);

}  // namespace gamedata
