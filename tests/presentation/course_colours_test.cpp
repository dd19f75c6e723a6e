// The shipped courses' paint reads at a glance from the race camera: each floor stands out from
// the sky behind the course, and the walls, boards and obstacles stand out from the floor they
// are on. Differences are CIE 1976 colour distances (about 2.3 is the smallest a person notices;
// 20 and more reads as another colour).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"
#include "support/build_paths.h"
#include "support/shipped_catalogue.h"

namespace {

using engine::Vec3;

Vec3 Lab(const Vec3& srgb) {
  const auto linear = [](float u) {
    return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f);
  };
  const Vec3 c(linear(srgb.x), linear(srgb.y), linear(srgb.z));
  const float x = (0.4124f * c.x + 0.3576f * c.y + 0.1805f * c.z) / 0.95047f;
  const float y = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
  const float z = (0.0193f * c.x + 0.1192f * c.y + 0.9505f * c.z) / 1.08883f;
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float Difference(const Vec3& a, const Vec3& b) {
  return glm::distance(Lab(a), Lab(b));
}

nlohmann::json ReadJson(const std::string& resource) {
  std::ifstream in(std::string(SLIDERUN_ASSETS_DIR) + "/" + resource + ".json");
  return nlohmann::json::parse(in, nullptr, false);
}

Vec3 ColourOf(const nlohmann::json& j, const char* key) {
  const auto& c = j.at(key);
  return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
}

TEST(CourseColours, FloorsStandOutFromTheSkyAndPartsFromTheFloor) {
  const nlohmann::json camera = ReadJson("Prefab/Scene/MainCamera");
  ASSERT_FALSE(camera.is_discarded());
  Vec3 skyTop{0}, skyBottom{0};
  for (const auto& c : camera.at("components")) {
    if (c.value("type", "") != "Camera") continue;
    skyTop = ColourOf(c, "skyTop");
    skyBottom = ColourOf(c, "skyBottom");
  }
  for (const int stage : test::ShippedIds("StageList")) {
    char folder[48];
    std::snprintf(folder, sizeof folder, "Material/Stage/Stage%03d/", stage);
    const auto colour = [&](const char* part) {
      const nlohmann::json m = ReadJson(std::string(folder) + part);
      EXPECT_FALSE(m.is_discarded()) << folder << part;
      return m.is_discarded() ? Vec3(0) : ColourOf(m, "color");
    };
    const Vec3 floor = colour("Floor");
    // What the runners run on, against the nearest shade of the sky (its horizon colour to its
    // zenith colour).
    for (const char* ground : {"Floor", "Plate", "Bridge"}) {
      const Vec3 c = colour(ground);
      float fromSky = 1e9f;
      for (int i = 0; i <= 10; ++i) {
        fromSky = std::min(fromSky, Difference(c, glm::mix(skyBottom, skyTop, i / 10.0f)));
      }
      EXPECT_GE(fromSky, 20) << folder << ground << " against the sky";
    }
    for (const char* part : {"Wall", "Plate", "Accel", "Obstacle", "Obstacle2", "Jump"}) {
      EXPECT_GE(Difference(floor, colour(part)), 25) << folder << part << " against the floor";
    }
  }
}

}  // namespace
