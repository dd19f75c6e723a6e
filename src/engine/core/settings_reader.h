#pragma once
// The one way a component reads the settings its template gives it, in every module. A missing
// key keeps the field as it is; a value of the wrong type or outside the range declared beside
// the field is one error line naming the field and what it expects ("fov: expected a number
// from 1 to 179, not 500"; the template builder's log context puts the template and component
// before it), and the field keeps its default. Nothing throws: a wrong setting never costs the
// component its other settings, nor the template its other objects.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The values a number field admits, both ends included.
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};
constexpr Range Between(double min, double max) {
  return {min, max};
}
constexpr Range AtLeast(double min) {
  return {min, std::numeric_limits<double>::infinity()};
}

// A name an enum field admits, and the value it stands for.
template <class E>
struct Choice {
  const char* name;
  E value;
};

class SettingsReader {
 public:
  // `settings` is a component's entry, or an object nested in it; `prefix` goes before each
  // key in the lines ("colors.").
  explicit SettingsReader(const nlohmann::json& settings, std::string prefix = {});

  // Each returns true when the key was there and valid: `out` then holds the value.
  bool Read(const char* key, float& out, Range range = {}) const;
  bool Read(const char* key, int& out, Range range = {}) const;
  bool Read(const char* key, bool& out) const;
  bool Read(const char* key, std::string& out) const;
  bool Read(const char* key, Vec2& out, Range range = {}) const;
  bool Read(const char* key, Vec3& out, Range range = {}) const;
  bool Read(const char* key, Vec4& out, Range range = {}) const;
  // [r, g, b] or [r, g, b, a]; alpha 1 when left out.
  bool Read(const char* key, ColorRGBA& out) const;

  // The same checks on a value alone, saying nothing: for the parts of a shape of a
  // component's own. `out` is left as it is when the value does not fit.
  static bool Parse(const nlohmann::json& value, float& out, Range range = {});
  static bool Parse(const nlohmann::json& value, int& out, Range range = {});
  static bool Parse(const nlohmann::json& value, bool& out);
  static bool Parse(const nlohmann::json& value, std::string& out);
  static bool Parse(const nlohmann::json& value, Vec2& out, Range range = {});
  static bool Parse(const nlohmann::json& value, Vec3& out, Range range = {});
  static bool Parse(const nlohmann::json& value, Vec4& out, Range range = {});
  static bool Parse(const nlohmann::json& value, ColorRGBA& out);

  // One of the named values ("renderMode": "overlay").
  template <class E, size_t N>
  bool Read(const char* key, E& out, const Choice<E> (&choices)[N]) const {
    return ReadChoice(key, out, choices, N);
  }
  template <class E>
  bool Read(const char* key, E& out, std::initializer_list<Choice<E>> choices) const {
    return ReadChoice(key, out, choices.begin(), choices.size());
  }

  // A value of a shape of the component's own (a list of vertices, a curve): `parse(value,
  // out)` says whether it could; when it could not, one line says `expected` and `out` stands.
  template <class T, class Parse>
  bool Read(const char* key, T& out, Parse parse, std::string_view expected) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    T parsed = out;
    if (!parse(*value, parsed)) return Reject(key, expected, *value);
    out = std::move(parsed);
    return true;
  }

  // The object under `key`, read with its own prefix ("colors."). It reads nothing when the
  // key is missing, or when it is not an object (which is one line).
  SettingsReader Object(const char* key) const;

  // The value under `key`, or null when it is missing.
  const nlohmann::json* Find(const char* key) const;
  // One line for a value a component checked itself; returns false.
  bool Reject(const char* key, std::string_view expected, const nlohmann::json& value) const;

 private:
  SettingsReader() = default;
  template <class E>
  bool ReadChoice(const char* key, E& out, const Choice<E>* choices, size_t count) const {
    std::vector<const char*> names;
    for (size_t i = 0; i < count; ++i) names.push_back(choices[i].name);
    const int index = ReadChoice(key, names);
    if (index < 0) return false;
    out = choices[index].value;
    return true;
  }
  // The index of the name the value is, or -1.
  int ReadChoice(const char* key, std::span<const char* const> names) const;
  template <class T, class... Limits>
  bool ReadValue(const char* key, T& out, std::string_view expected, Limits... limits) const;
  const nlohmann::json* settings_ = nullptr;  // null: nothing to read
  std::string prefix_;
};

}  // namespace engine
