/*
 * Composes two JSON templates: the racer object with its collider, labels, arrow and effects, and
 * the body model with its animator. Small helpers return finished nodes or components by value,
 * and the larger builders nest them from the inside out until RacerTemplate lists the results as
 * children. Nothing is kept between calls; the only outside input is the asset tree, which Effect
 * checks for template files. Lengths are metres from the racer's origin at its feet, except inside
 * canvases, where WorldCanvas scales reference units down.
 */
#include "racer_template.h"

#include <cstdio>
#include <filesystem>

namespace characters {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFont = "Fonts/Comfortaa-Bold";

Json Vec(float x, float y, float z) {
  return Json::array({x, y, z});
}
Json Rgba(float r, float g, float b, float a = 1) {
  return Json::array({r, g, b, a});
}

// Empty lists are left out, so a bare node holds just its name.
Json Node(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
  Json n = {{"name", name}};
  if (!components.empty()) n["components"] = components;
  if (!children.empty()) n["children"] = children;
  return n;
}

// Replaces the node's whole transform, so an earlier scale or rotation is lost unless passed
// again. Null means "not given" and writes no key.
Json At(Json node, Json position, Json rotation = nullptr, Json scale = nullptr) {
  Json t = {{"position", position}};
  if (!rotation.is_null()) t["rotation"] = rotation;
  if (!scale.is_null()) t["scale"] = scale;
  node["transform"] = t;
  return node;
}

// Both anchors sit at the parent's centre, so sizeDelta is the full size and x, y offset the
// middle: Rect(56, 40, -100, 0) spans x from -128 to -72.
Json Rect(float w, float h, float x = 0, float y = 0) {
  return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}},    {"anchorMax", {0.5, 0.5}},
          {"pivot", {0.5, 0.5}},     {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// Anchors on the parent's corners with a zero sizeDelta make the rectangle follow the parent's
// size exactly.
Json Stretch() {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}},        {"anchorMax", {1, 1}},
          {"pivot", {0.5, 0.5}},     {"anchoredPosition", {0, 0}}, {"sizeDelta", {0, 0}}};
}

Json Text(const std::string& text, int size, Json color, Json outline = Rgba(0.1f, 0.1f, 0.15f)) {
  return {{"type", "Text"},          {"text", text},      {"font", kFont},
          {"fontSize", size},        {"color", color},    {"alignment", "middleCenter"},
          {"outlineColor", outline}, {"outlineWidth", 3}, {"raycastTarget", false}};
}

Json Image(Json color, const std::string& sprite = "") {
  Json i = {{"type", "Image"}, {"color", color}, {"raycastTarget", false}};
  if (!sprite.empty()) i["sprite"] = sprite;
  return i;
}

// A label in the scene: a world canvas of 100 reference units per metre that faces away from
// the camera.
Json WorldCanvas(Json children, float width, float height) {
  // At 0.01 a 240 by 80 canvas measures 2.4 by 0.8 m; any scale on a parent multiplies this.
  return At(Node("Canvas",
                 {{{"type", "Canvas"}, {"renderMode", "world"}, {"sortingOrder", 0}},
                  Rect(width, height)},
                 children),
            Vec(0, 0, 0), nullptr, Vec(0.01f, 0.01f, 0.01f));
}

// The course tool's effect template when the tree has it, else an empty stand-in of the same
// shape (the racer view finds the same children either way).
Json Effect(const std::string& assets, const std::string& name, Json position) {
  // Templates are referenced relative to the asset root and without extension; only the existence
  // check adds both.
  const std::string path = "Prefab/Effect/" + name;
  if (std::filesystem::exists(assets + "/" + path + ".json")) {
    return At({{"template", path}, {"name", name}}, position);
  }
  Json node = Node(name);
  if (name == "Eff_Dash_001") node["children"] = Json::array({Node("Eff_Ripples_001")});
  return At(node, position);
}

Json RankLabels() {
  const char* names[5] = {"1st", "2nd", "3rd", "4th", "5th"};
  const Json colors[5] = {Rgba(1, 0.84f, 0.2f), Rgba(0.82f, 0.86f, 0.92f), Rgba(0.95f, 0.6f, 0.35f),
                          Rgba(0.55f, 0.8f, 1), Rgba(0.75f, 0.75f, 0.8f)};
  // 0.8 m tall round 2.44 m: its letters stand clear above the name plate (1.9 to 2.1 m) on the
  // goal screen, and below the top of the goal camera's view.
  Json labels = Json::array();
  // All five labels share one centred rectangle and so overlap; the template itself hides none of
  // them.
  for (int i = 0; i < 5; ++i)
    labels.push_back(Node(names[i], {Rect(240, 80), Text(names[i], 76, colors[i])}));
  return At(
      Node("GoalDisp_UIPrefab", {{{"type", "BillBoardComponent"}}}, {WorldCanvas(labels, 240, 80)}),
      Vec(0, 2.44f, 0));
}

// The direction arrow at the feet, with the charge gauge lying flat behind it.
Json Arrow() {
  Json fill = Node("Fill Area", {Stretch()}, {Node("Fill", {Stretch(), Image(Rgba(1, 1, 0))})});
  // fillRect is a path below the Slider node and must match the names given to the fill nodes. The
  // bar spans y from -19 to 3, inside the canvas's 20 either way.
  Json slider =
      Node("Slider",
           {Rect(150, 22, 0, -8),
            {{"type", "Slider"},
             {"minValue", 0},
             {"maxValue", 1},
             {"value", 0},
             {"interactable", false},
             {"fillRect", "Fill Area/Fill"}}},
           {Node("Background", {Stretch(), Image(Rgba(0.1f, 0.1f, 0.15f, 0.75f))}), fill});
  Json canvas = WorldCanvas({slider}, 160, 40);
  // Position and rotation are set in place because At would replace the transform and drop the
  // canvas's 0.01 scale.
  canvas["transform"]["position"] = Vec(0, 0.03f, -0.55f);
  canvas["transform"]["rotation"] = Vec(90, 180, 0);
  Json arrow = At(Node("Arrow", {{{"type", "MeshRenderer"},
                                  {"mesh", std::string(kArrowModel) + "#Arrow"},
                                  {"castShadows", false}}}),
                  Vec(0, 0.02f, 0.55f));
  return Node("PlayerArrow_UIPrefab", Json::array(), {arrow, canvas});
}

// The sphere shares the body capsule's centre but reaches 0.2 m further sideways (0.6 against
// 0.4). The agent repeats the capsule's radius and height, so change them together.
Json TriggerSphere() {
  return {{"name", "GameObject"},
          {"layer", 11},
          {"components",
           {{{"type", "SphereCollider"},
             {"isTrigger", true},
             {"radius", 0.6},
             {"center", Vec(0, 0.8f, 0)}},
            {{"type", "NavMeshAgent"}, {"radius", 0.4}, {"height", 1.6}},
            {{"type", "NavMeshDirComponent"}}}}};
}

// The sixteen flags of the flag catalogue (UI art); a name plate shows the one of its racer.
Json Flags() {
  Json flags = Json::array();
  // Numbering starts at 1 and is padded to three digits, giving Image_Flag_001 to Image_Flag_016;
  // node and sprite numbers must agree.
  for (int k = 1; k <= 16; ++k) {
    char name[24], sprite[32];
    std::snprintf(name, sizeof name, "Image_Flag_%03d", k);
    std::snprintf(sprite, sizeof sprite, "UI/Flags/Flag_%03d", k);
    flags.push_back(Node(name, {Stretch(), Image(Rgba(1, 1, 1), sprite)}));
  }
  // Built without WorldCanvas because it already lies inside the plate's canvas: a second 0.01
  // scale would shrink the flags a hundredfold.
  Json inner = Node("Canvas", {{{"type", "Canvas"}, {"renderMode", "world"}}, Stretch()},
                    {Node("Flags", {Stretch()}, flags)});
  return Node("Icon_Flags_UIPrefab", {Rect(56, 40, -100, 0)}, {inner});
}

// The scales multiply to 0.0036, so 270 by 56 units become about 0.97 by 0.2 m. The text starts at
// x = -66, six units clear of the flag's edge at -72.
Json NamePlate() {
  Json plate = Node("Image_Base", {Rect(270, 56), Image(Rgba(0.08f, 0.08f, 0.14f, 0.7f))});
  Json text = Node("Text", {Rect(180, 50, 24, 0), Text("PLAYER", 30, Rgba(1, 1, 1))});
  // Under a metre wide, clear of the tallest mask: racers on the matching screen's podium stand
  // 1.1 m apart.
  return At(Node("CharacterName_UIPrefab", {{{"type", "BillBoardComponent"}}},
                 {WorldCanvas({plate, Flags(), text}, 270, 56)}),
            Vec(0, 2.0f, 0), nullptr, Vec(0.36f, 0.36f, 0.36f));
}

// With a combined scale of 0.0032 the badge is 0.96 m wide and spans about 2.22 to 2.42 m, just
// above the name plate's top at 2.1 m.
Json NewChallenger() {
  Json badge = Node("Image_Badge", {Rect(300, 64), Image(Rgba(0.9f, 0.12f, 0.2f, 0.92f))});
  Json text = Node("Text", {Rect(290, 60), Text("NEW CHALLENGER!", 30, Rgba(1, 0.92f, 0.3f))});
  return At(Node("NewChallenger_UIPrefab", {{{"type", "BillBoardComponent"}}},
                 {WorldCanvas({badge, text}, 300, 64)}),
            Vec(0, 2.32f, 0), nullptr, Vec(0.32f, 0.32f, 0.32f));
}

}  // namespace

// A capsule 1.6 m high centred at 0.8 m puts its bottom at y = 0, so the origin lies at the feet.
// Frozen rotation keeps collisions from tipping the racer over.
nlohmann::ordered_json RacerTemplate(const std::string& assets) {
  Json components = {{{"type", "Rigidbody"}, {"mass", 1}, {"constraints", {"FreezeRotation"}}},
                     {{"type", "CapsuleCollider"},
                      {"radius", 0.4},
                      {"height", 1.6},
                      {"center", Vec(0, 0.8f, 0)},
                      {"friction", 1}},
                     {{"type", "PlayerComponent"}},
                     {{"type", "PlayerStateDisplay"}}};
  Json children = {Effect(assets, "Eff_Dash_001", Vec(0, 0.05f, -0.2f)),
                   Effect(assets, "Eff_Wave_001", Vec(0, 0.1f, 0.3f)),
                   Effect(assets, "Eff_Goal_001", Vec(0, 1.0f, 0)),
                   Effect(assets, "Eff_Victory_001", Vec(0, 0.2f, 0)),
                   RankLabels(),
                   Arrow(),
                   TriggerSphere(),
                   NamePlate(),
                   NewChallenger()};
  return {{"name", "Player"}, {"layer", 8}, {"components", components}, {"children", children}};
}

// Refers to the model by path and adds the animator, so the mesh data stays in the model's own
// file.
nlohmann::ordered_json BodyTemplate() {
  return {{"template", kBodyModel},
          {"name", "Body001_Tights_Prefab"},
          {"components", {{{"type", "Animator"}, {"controller", kController}}}}};
}

}  // namespace characters
