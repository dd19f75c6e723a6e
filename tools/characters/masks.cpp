/*
 * Builds a mask model from its JSON description: one head ellipsoid plus a list of parts placed
 * relative to the head's centre. BuildMask reads the head, then Part adds shapes by kind and hands
 * eyes over to Eyes, which also needs the head's radii to find the surface. They all add to one
 * MeshBuilder and get material numbers from one Palette, which writes straight into the model's
 * material list. The result has no bones, so it is written unskinned.
 */
#include "masks.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace characters {
namespace {

using Json = nlohmann::json;

// A missing key arrives here as null and gives the fallback, as does an array that does not have
// three elements.
V3 ReadV3(const Json& j, V3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

std::array<float, 4> ReadColor(const Json& j) {
  if (j.is_string()) {
    const std::string hex = j.get<std::string>();
    // Skips the leading # and reads the rest as hex: "#ff8000" gives red 1, green 128/255 or about
    // 0.5, blue 0. Alpha is 1 for strings.
    const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
  }
  if (j.is_array() && j.size() >= 3) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() > 3 ? j[3].get<float>() : 1};
  }
  // Other forms turn magenta, which is easy to spot on the model.
  return {1, 0, 1, 1};
}

// One material per distinct colour of the mask, in order of first use.
class Palette {
 public:
  explicit Palette(std::vector<MaterialDesc>& materials) : materials_(materials) {}
  int Of(const Json& color, float glow) {
    const auto c = ReadColor(color);
    // Glow is part of the key, so one colour with two glow values makes two materials, as their
    // emission differs.
    const std::array<float, 5> key{c[0], c[1], c[2], c[3], glow};
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    char name[24];
    std::snprintf(name, sizeof name, "Paint%02d", static_cast<int>(materials_.size()) + 1);
    materials_.push_back({name, c, {c[0] * glow, c[1] * glow, c[2] * glow}});
    return index_[key] = static_cast<int>(materials_.size()) - 1;
  }

 private:
  // A reference to the model's own list, which must outlive the palette.
  std::vector<MaterialDesc>& materials_;
  std::map<std::array<float, 5>, int> index_;
};

V3 Mirror(V3 v) {
  return {-v.x, v.y, v.z};
}
// Mirroring across x = 0 keeps the turn about X and reverses those about Y and Z.
V3 MirrorRot(V3 r) {
  return {r.x, -r.y, -r.z};
}

// Friendly cartoon eyes: white ovals with dark pupils looking slightly inwards.
void Eyes(MeshBuilder& m, Palette& pal, const Json& part, V3 head, V3 radii) {
  const float y = part.value("y", 0.04f);
  const float spread = part.value("spread", 0.095f);
  const float size = part.value("size", 1.0f);
  const int white = pal.Of(part.value("color", Json("#ffffff")), 0);
  const int pupil = pal.Of(part.value("pupil", Json("#1e1e28")), 0);
  for (float side : {1.0f, -1.0f}) {
    const float x = spread * side;
    // On the head's surface at this height and width.
    const float nx = x / radii.x, ny = y / radii.y;
    // Solves the head ellipsoid for z. With the default head and eye settings, 0.27 * sqrt(1 -
    // 0.124 - 0.024) is about 0.249. The clamp keeps the root real when the eye is set beyond the
    // head's outline; z is then 0.
    const float z = radii.z * std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    const V3 at = head + V3{x, y, z - 0.012f};
    m.Use(white, 0);
    m.Ellipsoid(at, V3{0.052f, 0.066f, 0.03f} * size, {0, 18 * side, 0}, 8, 6);
    m.Use(pupil, 0);
    // Shifted towards the nose and forward: 0.024 + 0.014 exceeds the white's depth of 0.03, so
    // the pupil stands out of it.
    m.Ellipsoid(at + V3{-0.01f * side, -0.008f, 0.024f} * size, V3{0.026f, 0.034f, 0.014f} * size,
                {0, 18 * side, 0}, 8, 5);
  }
}

void Part(MeshBuilder& m, Palette& pal, const Json& part, V3 head, V3 radii) {
  const std::string kind = part.value("kind", std::string("ellipsoid"));
  // Handled before the mirror loop, because Eyes makes both sides itself.
  if (kind == "eyes") return Eyes(m, pal, part, head, radii);
  const float glow = part.value("glow", 0.0f);
  m.Use(pal.Of(part.value("color", Json("#ff00ff")), glow), 0);
  const bool mirror = part.value("mirror", false);
  // The second pass repeats the shape with positions and rotation reflected; radii and sizes need
  // no change.
  for (int pass = 0; pass < (mirror ? 2 : 1); ++pass) {
    auto p = [&](const char* key, V3 fallback) {
      const V3 v = ReadV3(part.value(key, Json()), fallback);
      return pass ? Mirror(v) : v;
    };
    const V3 rot = pass ? MirrorRot(ReadV3(part.value("rot", Json()), {}))
                        : ReadV3(part.value("rot", Json()), {});
    const int sides = part.value("sides", 10);
    if (kind == "ellipsoid") {
      m.Ellipsoid(head + p("at", {}), ReadV3(part["radii"], {0.1f, 0.1f, 0.1f}), rot, sides,
                  part.value("rings", 7));
    } else if (kind == "dome") {
      m.Dome(head + p("at", {}), ReadV3(part["radii"], {0.1f, 0.1f, 0.1f}), rot, sides,
             part.value("rings", 4));
    } else if (kind == "cone") {
      m.Cone(head + p("base", {}), head + p("tip", {0, 0.1f, 0}), part.value("radius", 0.05f),
             part.value("sides", 8));
    } else if (kind == "limb") {
      // Without radius2 the limb keeps the same radius at both ends.
      m.Limb(head + p("from", {}), head + p("to", {0, 0.1f, 0}), part.value("radius", 0.03f),
             part.value("radius2", part.value("radius", 0.03f)), part.value("sides", 8));
    } else if (kind == "box") {
      m.Box(head + p("at", {}), ReadV3(part["size"], {0.1f, 0.1f, 0.1f}), rot);
    } else {
      // The part is left out and the mask is still built; a mirrored part prints this twice.
      std::fprintf(stderr, "mask part of unknown kind \"%s\"\n", kind.c_str());
    }
  }
}

}  // namespace

ModelDesc BuildMask(const nlohmann::json& mask) {
  ModelDesc d;
  Palette pal(d.materials);
  MeshBuilder m;
  const Json& headJson = mask["head"];
  const V3 head = ReadV3(headJson.value("at", Json()), {0, 0.22f, 0});
  const V3 radii = ReadV3(headJson.value("radii", Json()), {0.27f, 0.26f, 0.27f});
  // Asked for first, so the head's colour is material 0, and a part with the same colour and no
  // glow shares it.
  m.Use(pal.Of(headJson.value("color", Json("#cccccc")), 0), 0);
  m.Ellipsoid(head, radii, ReadV3(headJson.value("rot", Json()), {}), 12, 9);
  for (const Json& part : mask.value("parts", Json::array())) Part(m, pal, part, head, radii);
  d.meshes.push_back({"Mask", m});
  return d;
}

}  // namespace characters
