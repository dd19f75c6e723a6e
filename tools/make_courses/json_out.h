#pragma once
// JSON for the generated assets: ordered objects, numbers rounded to millimetres, and a printer
// that keeps short objects on one line so a course template stays readable as a list of parts.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace courses {

using J = nlohmann::ordered_json;

// Three decimals, and no negative zero: the output must not depend on rounding noise.
inline double R(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;
}

inline J V3(double x, double y, double z) {
  return J::array({R(x), R(y), R(z)});
}

inline J Rgba(double r, double g, double b, double a = 1) {
  return J::array({R(r), R(g), R(b), R(a)});
}

// Compact when it fits in 100 columns, else one member or element per line.
std::string Print(const J& value);

// Writes `value` to `path` (creating folders) with a final newline.
void WriteJson(const std::string& path, const J& value);

}  // namespace courses
