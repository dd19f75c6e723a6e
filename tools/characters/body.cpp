/*
 * Builds two models in memory, the skinned runner and the floor arrow. BuildBody fills the
 * material list, then the bone list, and passes the bones to the mesh functions, which place their
 * shapes from the rest positions, so moving a bone also moves the geometry around it. A call to
 * Use picks the material and bone for the shapes that follow it. BonePaths works on the finished
 * bone tree and needs its parent links to end at -1.
 */
#include "body.h"

namespace characters {
namespace {

// The values index the material list in BuildBody, so both must keep the same order: kBuckle is 4
// and has to find "Buckle" in slot 4.
enum BodyMaterial { kTights, kGloves, kBoots, kBelt, kBuckle, kSkin };

std::vector<BoneDesc> Skeleton() {
  // Sized up front because set writes by enum value, which makes a bone's index equal its Bone
  // constant. Parent links and mesh bone numbers rely on that.
  std::vector<BoneDesc> b(kBoneCount);
  auto set = [&](Bone bone, const char* name, int parent, V3 p, bool joint = true) {
    b[bone] = {name, parent, p, joint};
  };
  set(kHips, "Hips", -1, {0, 0.70f, 0});
  set(kSpine, "Spine", kHips, {0, 0.80f, 0});
  set(kChest, "Chest", kSpine, {0, 0.94f, 0});
  set(kNeck, "Neck", kChest, {0, 1.08f, 0});
  set(kMaskNode, "MaskNode_Neck", kNeck, {0, 1.13f, 0}, false);
  set(kUpperArmL, "UpperArm_L", kChest, {0.19f, 1.04f, 0});
  set(kLowerArmL, "LowerArm_L", kUpperArmL, {0.25f, 0.85f, 0});
  set(kHandL, "Hand_L", kLowerArmL, {0.28f, 0.68f, 0.01f});
  set(kUpperArmR, "UpperArm_R", kChest, {-0.19f, 1.04f, 0});
  set(kLowerArmR, "LowerArm_R", kUpperArmR, {-0.25f, 0.85f, 0});
  set(kHandR, "Hand_R", kLowerArmR, {-0.28f, 0.68f, 0.01f});
  set(kUpperLegL, "UpperLeg_L", kHips, {0.10f, 0.64f, 0});
  set(kLowerLegL, "LowerLeg_L", kUpperLegL, {0.11f, 0.36f, 0});
  set(kFootL, "Foot_L", kLowerLegL, {0.11f, 0.08f, 0});
  set(kUpperLegR, "UpperLeg_R", kHips, {-0.10f, 0.64f, 0});
  set(kLowerLegR, "LowerLeg_R", kUpperLegR, {-0.11f, 0.36f, 0});
  set(kFootR, "Foot_R", kLowerLegR, {-0.11f, 0.08f, 0});
  return b;
}

V3 At(const std::vector<BoneDesc>& b, Bone bone) {
  return b[bone].position;
}

// Torso, arms and legs in the tights.
MeshBuilder Tights(const std::vector<BoneDesc>& b) {
  MeshBuilder m;
  m.Use(kTights, kHips);
  m.Ellipsoid(At(b, kHips) + V3{0, 0.0f, 0}, {0.17f, 0.12f, 0.13f});
  m.Use(kTights, kSpine);
  m.Ellipsoid(At(b, kSpine) + V3{0, 0.06f, 0.005f}, {0.165f, 0.13f, 0.13f});
  m.Use(kTights, kChest);
  m.Ellipsoid(At(b, kChest) + V3{0, 0.04f, 0.005f}, {0.2f, 0.12f, 0.135f});
  m.Use(kTights, kNeck);
  // Starts at 1.06, below the top of the chest ellipsoid at 0.98 + 0.12 = 1.10, so no gap shows at
  // the collar.
  m.Limb(At(b, kNeck) - V3{0, 0.02f, 0}, At(b, kMaskNode) + V3{0, 0.03f, 0}, 0.065f, 0.06f);
  const Bone arms[2][3] = {{kUpperArmL, kLowerArmL, kHandL}, {kUpperArmR, kLowerArmR, kHandR}};
  for (const auto& arm : arms) {
    m.Use(kTights, arm[0]);
    m.Ellipsoid(At(b, arm[0]), {0.075f, 0.075f, 0.075f}, {}, 8, 5);
    m.Limb(At(b, arm[0]), At(b, arm[1]), 0.062f, 0.052f);
    m.Use(kTights, arm[1]);
    // The elbow ball, at 0.053, is a little wider than the two limb ends of 0.052 that meet here,
    // so it covers the seam when the arm bends.
    m.Ellipsoid(At(b, arm[1]), {0.053f, 0.053f, 0.053f}, {}, 8, 5);
    m.Limb(At(b, arm[1]), At(b, arm[2]), 0.052f, 0.045f);
  }
  const Bone legs[2][3] = {{kUpperLegL, kLowerLegL, kFootL}, {kUpperLegR, kLowerLegR, kFootR}};
  for (const auto& leg : legs) {
    m.Use(kTights, leg[0]);
    m.Limb(At(b, leg[0]) + V3{0, 0.04f, 0}, At(b, leg[1]), 0.088f, 0.066f);
    m.Use(kTights, leg[1]);
    m.Ellipsoid(At(b, leg[1]), {0.066f, 0.066f, 0.066f}, {}, 8, 5);
    // Stops at 0.16, above the foot bone. The boot shaft runs from 0.08 to 0.25 and is wider, so
    // it hides the open end.
    m.Limb(At(b, leg[1]), At(b, leg[2]) + V3{0, 0.08f, 0}, 0.064f, 0.052f);
  }
  return m;
}

MeshBuilder Gloves(const std::vector<BoneDesc>& b) {
  MeshBuilder m;
  for (Bone hand : {kHandL, kHandR}) {
    m.Use(kGloves, hand);
    m.Ellipsoid(At(b, hand) + V3{0, -0.03f, 0.01f}, {0.06f, 0.07f, 0.065f}, {}, 8, 6);
    m.Use(kGloves, hand == kHandL ? kLowerArmL : kLowerArmR);
    // A quarter of the way from hand to elbow. On the left this gives (0.2725, 0.7225, 0.0075),
    // and the cuff follows the forearm bone rather than the hand.
    const V3 wrist =
        At(b, hand) + (At(b, hand == kHandL ? kLowerArmL : kLowerArmR) - At(b, hand)) * 0.25f;
    m.Limb(wrist, At(b, hand), 0.056f, 0.058f);
  }
  return m;
}

MeshBuilder Boots(const std::vector<BoneDesc>& b) {
  MeshBuilder m;
  for (Bone foot : {kFootL, kFootR}) {
    const Bone shin = foot == kFootL ? kLowerLegL : kLowerLegR;
    // The shaft is bound to the shin, so it stays in line with the leg while the foot bone tilts
    // the shoe and sole.
    m.Use(kBoots, shin);
    m.Limb(At(b, foot) + V3{0, 0.0f, 0}, At(b, foot) + V3{0, 0.17f, 0}, 0.062f, 0.068f);
    m.Use(kBoots, foot);
    m.Box(At(b, foot) + V3{0, -0.035f, 0.05f}, {0.12f, 0.09f, 0.22f});
    m.Use(kBelt, foot);  // soles
    m.Box(At(b, foot) + V3{0, -0.075f, 0.05f}, {0.125f, 0.02f, 0.225f});
  }
  return m;
}

MeshBuilder Belt(const std::vector<BoneDesc>& b) {
  MeshBuilder m;
  m.Use(kBelt, kHips);
  m.Limb(At(b, kHips) + V3{0, 0.03f, 0}, At(b, kHips) + V3{0, 0.09f, 0}, 0.172f, 0.17f, 12);
  m.Use(kBuckle, kHips);
  m.Box(At(b, kHips) + V3{0, 0.06f, 0.165f}, {0.11f, 0.075f, 0.03f});
  return m;
}

}  // namespace

ModelDesc BuildBody() {
  ModelDesc d;
  d.materials = {{"Tights", {0.85f, 0.2f, 0.2f, 1}},
                 {"Gloves", {0.97f, 0.97f, 0.95f, 1}},
                 {"Boots", {0.95f, 0.95f, 0.97f, 1}},
                 {"Belt", {0.16f, 0.16f, 0.2f, 1}},
                 {"Buckle", {1.0f, 0.8f, 0.2f, 1}, {0.25f, 0.18f, 0.0f}},
                 {"Skin", {1.0f, 0.8f, 0.65f, 1}}};
  // Must come before the meshes, which read their positions from this list.
  d.bones = Skeleton();
  d.meshes.push_back({"Body_Mesh", Tights(d.bones)});
  d.meshes.push_back({"Gloves_Mesh", Gloves(d.bones)});
  d.meshes.push_back({"Boots_Mesh", Boots(d.bones)});
  d.meshes.push_back({"Belt_Mesh", Belt(d.bones)});
  return d;
}

std::map<std::string, std::string> BonePaths(const ModelDesc& body) {
  std::map<std::string, std::string> paths;
  for (size_t i = 0; i < body.bones.size(); ++i) {
    std::string path = body.bones[i].name;
    // Climbs to the top bone, putting each parent's name in front: Hand_L becomes
    // Hips/Spine/Chest/UpperArm_L/LowerArm_L/Hand_L.
    for (int p = body.bones[i].parent; p >= 0; p = body.bones[static_cast<size_t>(p)].parent) {
      path = body.bones[static_cast<size_t>(p)].name + "/" + path;
    }
    // Bone names are the keys, so they must be unique; a repeated name would replace the earlier
    // path.
    paths[body.bones[i].name] = body.skeletonRoot + "/" + path;
  }
  return paths;
}

ModelDesc BuildArrow() {
  ModelDesc d;
  d.materials = {{"Arrow", {1.0f, 0.85f, 0.1f, 1}, {0.35f, 0.28f, 0.0f}},
                 {"ArrowEdge", {0.9f, 0.35f, 0.05f, 1}}};
  MeshBuilder m;
  // A flat chevron lying on the floor, pointing along +Z.
  m.Use(0, 0);
  const float y = 0.02f;
  m.Box({0, y, 0.0f}, {0.22f, 0.03f, 0.4f});
  m.Triangle({-0.3f, y + 0.016f, 0.2f}, {0, y + 0.016f, 0.6f}, {0.3f, y + 0.016f, 0.2f});
  m.Use(1, 0);
  // The same outline as the upper triangle with its corners in the opposite order, so this one
  // faces down.
  m.Triangle({-0.3f, y - 0.016f, 0.2f}, {0.3f, y - 0.016f, 0.2f}, {0, y - 0.016f, 0.6f});
  m.Box({-0.15f, y, 0.4f}, {0.03f, 0.032f, 0.42f}, {0, -36.9f, 0});
  m.Box({0.15f, y, 0.4f}, {0.03f, 0.032f, 0.42f}, {0, 36.9f, 0});
  d.meshes.push_back({"Arrow", m});
  return d;
}

}  // namespace characters
