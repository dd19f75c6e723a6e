#pragma once
// Course objects are told apart by keywords in their names ("floor", "wall", "coin", ...): the
// name lower-cased, and whether it holds a keyword.
#include <algorithm>
#include <cctype>
#include <string>

namespace course_names {

inline std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

inline bool Has(const std::string& lowerName, const char* keyword) {
  return lowerName.find(keyword) != std::string::npos;
}

}  // namespace course_names
