/*
 * Builds the layer table and gravity from the project's settings. Load fetches and parses the
 * text, then FromJson checks each entry and hands the collision lists to helpers that only switch
 * pairs off. Everything starts from defaults in which all layers collide, so an entry that is
 * reported and skipped leaves the default, or what other entries set, in place.
 */
#include "engine/physics/layer_matrix.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

bool IsLayer(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32;
}

void Complain(std::string_view source, const std::string& what) {
  Log::Error("Physics settings \"" + std::string(source) + "\": " + what);
}

// "7" -> 7; -1 for anything that is not a layer number.
int LayerKey(const std::string& key) {
  // Two characters at most keep the sum at 99 or less, so it cannot overflow. "11" goes 1, then 1
  // * 10 + 1 = 11; "32" passes the loop and is refused by the final range test.
  if (key.empty() || key.size() > 2) return -1;
  int layer = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return -1;
    layer = layer * 10 + (c - '0');
  }
  return layer < 32 ? layer : -1;
}

void ReadIgnored(const nlohmann::json& pairs, std::string_view source, LayerMatrix& layers) {
  if (!pairs.is_array()) {
    Complain(source, "ignoreCollisions: expected an array of layer pairs");
    return;
  }
  for (const auto& pair : pairs) {
    // Each pair is judged alone, so a bad one does not stop the rest. [8, 8] is valid and stops
    // layer 8 from colliding with itself.
    if (pair.is_array() && pair.size() == 2 && IsLayer(pair[0]) && IsLayer(pair[1])) {
      layers.SetCollides(pair[0].get<int>(), pair[1].get<int>(), false);
    } else {
      Complain(source, "ignoreCollisions: expected [layer, layer] with layers 0..31");
    }
  }
}

// {"11": [8, 9]}: layer 11 meets layers 8 and 9 and nothing else. Only switches pairs off, so
// the entries and ignoreCollisions combine in any order.
void ReadOnly(const nlohmann::json& table, std::string_view source, LayerMatrix& layers) {
  if (!table.is_object()) {
    Complain(source, "collidesOnlyWith: expected {\"layer\": [layers]}");
    return;
  }
  for (const auto& [key, list] : table.items()) {
    const int layer = LayerKey(key);
    // all_of is true for an empty list, so "11": [] is accepted and leaves layer 11 colliding with
    // nothing.
    const bool listOk = list.is_array() && std::all_of(list.begin(), list.end(), IsLayer);
    if (layer < 0 || !listOk) {
      Complain(source, "collidesOnlyWith: expected \"layer\": [layers] with layers 0..31");
      continue;
    }
    uint32_t keep = 0;
    for (const auto& other : list) keep |= 1u << other.get<int>();
    // The layer itself is part of the loop: {"11": [8, 9]} keeps bits 8 and 9 and clears the other
    // 30, including 11 against 11. If layer 8 has its own entry without 11, that pair ends up off
    // as well.
    for (int other = 0; other < 32; ++other) {
      if (!(keep & (1u << other))) layers.SetCollides(layer, other, false);
    }
  }
}

}  // namespace

LayerMatrix::LayerMatrix() {
  rows_.fill(0xffffffffu);
}

bool LayerMatrix::Collides(int a, int b) const {
  // Masking with 31 keeps both the array index and the shift in range; layer 32 is treated as
  // layer 0.
  return (rows_[a & 31] >> (b & 31)) & 1u;
}

// Writes both rows so that the table stays symmetric; Collides and MaskOf read a single row and
// rely on it. When a equals b, both lines touch the same bit.
void LayerMatrix::SetCollides(int a, int b, bool collides) {
  a &= 31;
  b &= 31;
  if (collides) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, std::string_view source) {
  PhysicsSettings settings;
  if (!json.is_object()) {
    Complain(source, "expected an object");
    return settings;
  }
  if (auto it = json.find("gravity"); it != json.end()) {
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number()) {
      settings.gravity = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    } else {
      Complain(source, "gravity: expected three numbers");
    }
  }
  if (auto it = json.find("ignoreCollisions"); it != json.end()) {
    ReadIgnored(*it, source, settings.layers);
  }
  if (auto it = json.find("collidesOnlyWith"); it != json.end()) {
    ReadOnly(*it, source, settings.layers);
  }
  return settings;
}

PhysicsSettings PhysicsSettings::Load(std::string_view resourcePath) {
  auto text = Resources::Load<TextAsset>(resourcePath);
  if (!text) {
    Complain(resourcePath, "missing; every layer collides with every other");
    return {};
  }
  // With exceptions turned off, malformed text comes back as a discarded value, tested below.
  auto json = nlohmann::json::parse(text->text, nullptr, false);
  if (json.is_discarded()) {
    Complain(resourcePath, "cannot parse; every layer collides with every other");
    return {};
  }
  return FromJson(json, resourcePath);
}

}  // namespace engine
