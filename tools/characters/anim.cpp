/*
 * Builds the characters' animation data as JSON: clips from hand-written key poses, and a
 * controller that says which state plays which clip and what switches between them. Small
 * functions return a Pose for a moment of a movement; BuildClips places these on a time line and
 * MakeClip turns them into channels per bone, converting to the game's axes and rounding on the
 * way. BuildController refers to the clips by name, so a renamed clip must be changed in both
 * builders.
 */
#include "anim.h"

#include <set>

namespace characters {
namespace {

using Json = nlohmann::ordered_json;

// Local rotations (Euler degrees) of the bones that move, and the hips' offset from rest.
struct Pose {
  // A bone left out counts as unrotated, not as keeping its angle from the previous key.
  std::map<std::string, V3> rot;
  // Added to the rest position in MakeClip, so a pose does not depend on the model's size of rest
  // offset.
  V3 hips;
  // Setting a bone again replaces its earlier angles, which lets a pose start from another and
  // override parts of it. Returning the pose allows chained calls.
  Pose& R(const std::string& bone, V3 euler) {
    rot[bone] = euler;
    return *this;
  }
  Pose& H(V3 offset) {
    hips = offset;
    return *this;
  }
};

// Arms and legs of both sides at once: left as given, right mirrored (y and z negated).
Pose& Both(Pose& p, const std::string& bone, V3 left) {
  // For example {0, 0, 8} lifts the left arm by 8 and gives the right one -8 about Z.
  p.R(bone + "_L", left);
  return p.R(bone + "_R", {left.x, -left.y, -left.z});
}

// A pose at `t` seconds from the start of the clip.
struct Key {
  float t;
  Pose pose;
};

// Four decimals, as a double, so the files stay short and exact.
double Round(float v) {
  // The float is widened before scaling, so 0.03456 becomes 0.0346. A tiny negative such as
  // -0.00001 rounds to -0.0, which equals 0 and is replaced below.
  const double r = std::round(static_cast<double>(v) * 10000) / 10000;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}

Json Vec(V3 v) {
  return Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

// The poses are written in the model file's axes; the game sees the model mirrored across X
// (its axes are left-handed), which turns the rotations about Y and Z the other way.
V3 ToGameRotation(V3 euler) {
  return {euler.x, -euler.y, -euler.z};
}
// Mirroring across X flips the sideways coordinate of a position and leaves height and depth
// alone.
V3 ToGamePosition(V3 p) {
  return {-p.x, p.y, p.z};
}

// A clip keyed by poses: every bone any pose moves gets a rotation channel (0 where a pose
// leaves it out), and the hips a position channel.
Json MakeClip(const std::map<std::string, std::string>& paths, V3 hipsRest, float length, bool loop,
              const std::vector<Key>& keys) {
  // Bones are gathered over all keys first, so a bone named in a single key still gets a value at
  // each key time. The set also gives the channels a stable, sorted order.
  std::set<std::string> bones;
  for (const Key& k : keys) {
    for (const auto& [bone, _] : k.pose.rot) bones.insert(bone);
  }
  Json channels = Json::array();
  for (const std::string& bone : bones) {
    Json ks = Json::array();
    for (const Key& k : keys) {
      auto it = k.pose.rot.find(bone);
      // In Sliding_Return the first pose pitches the hips by 82 and the later two do not name
      // them, so their keys read 82, 0, 0 and the body comes upright.
      const V3 euler = it == k.pose.rot.end() ? V3{} : it->second;
      ks.push_back(Json::array({Round(k.t), Vec(ToGameRotation(euler))}));
    }
    // at() throws for a bone missing from `paths`, so a misspelt bone name stops the build instead
    // of producing a channel without a target.
    channels.push_back({{"path", paths.at(bone)}, {"property", "rotation"}, {"keys", ks}});
  }
  // The rest position and the offset are summed in the model's axes and mirrored once together.
  // This channel is written even when no pose moves the hips.
  Json hips = Json::array();
  for (const Key& k : keys)
    hips.push_back(Json::array({Round(k.t), Vec(ToGamePosition(hipsRest + k.pose.hips))}));
  channels.push_back({{"path", paths.at("Hips")}, {"property", "position"}, {"keys", hips}});
  return {{"length", length}, {"loop", loop}, {"channels", channels}};
}

// ---- The poses ----

Pose Stand() {
  Pose p;
  Both(p, "UpperArm", {0, 0, 8});
  Both(p, "LowerArm", {-10, 0, 0});
  return p;
}

Pose RunStep(float phase) {
  // phase 0: left leg forward, right arm forward.
  const float s = std::sin(phase * 6.2831853f), c = std::cos(phase * 6.2831853f);
  Pose p;
  p.R("UpperLeg_L", {-42 * s, 0, 0}).R("UpperLeg_R", {42 * s, 0, 0});
  p.R("LowerLeg_L", {35 + 35 * c, 0, 0}).R("LowerLeg_R", {35 - 35 * c, 0, 0});
  p.R("Foot_L", {-10 * s, 0, 0}).R("Foot_R", {10 * s, 0, 0});
  p.R("UpperArm_L", {40 * s, 0, 10}).R("UpperArm_R", {-40 * s, 0, -10});
  p.R("LowerArm_L", {-85, 0, 0}).R("LowerArm_R", {-85, 0, 0});
  p.R("Spine", {10, 7 * s, 0}).R("Chest", {6, 7 * s, 0}).R("Neck", {-12, -10 * s, 0});
  // The absolute cosine peaks twice per cycle, giving one rise for each step: from -0.02 up to
  // 0.015.
  p.H({0, 0.035f * std::fabs(c) - 0.02f, 0});
  return p;
}

// Lying on the belly, head first; `arms` selects the slide's style.
Pose Slide(int style, float wiggle) {
  // The pitch of 82 lays the body almost flat and the offset lowers it to the ground; the neck
  // bends back by 45 so the face looks ahead. Any style other than 0 or 1 takes the last branch.
  Pose p;
  p.R("Hips", {82, 0, 0}).H({0, -0.5f, 0.05f});
  p.R("Neck", {-45, 0, 0}).R("Chest", {-6, 0, 0});
  if (style == 0) {  // arms stretched ahead
    Both(p, "UpperArm", {-165, 0, 12 + wiggle});
    Both(p, "LowerArm", {-5, 0, 0});
    Both(p, "UpperLeg", {-8, 0, 4});
    Both(p, "LowerLeg", {15 + wiggle, 0, 0});
  } else if (style == 1) {  // arms along the sides, feet up
    Both(p, "UpperArm", {20, 0, 4});
    Both(p, "LowerArm", {-5, 0, 0});
    Both(p, "UpperLeg", {-10, 0, 2});
    Both(p, "LowerLeg", {70 + 2 * wiggle, 0, 0});
  } else {  // wings out, legs kicking
    Both(p, "UpperArm", {-20, 0, 80 + wiggle});
    Both(p, "LowerArm", {0, 0, 0});
    // The wiggle has opposite signs on the two legs, so they kick in turn: at 8 the thighs are at
    // 2 and -14.
    p.R("UpperLeg_L", {-6 + wiggle, 0, 8}).R("UpperLeg_R", {-6 - wiggle, 0, -8});
    p.R("LowerLeg_L", {40 + 2 * wiggle, 0, 0}).R("LowerLeg_R", {40 - 2 * wiggle, 0, 0});
  }
  return p;
}

// `pitch` turns the whole body through the hips, positive forwards, while `flail` spreads both
// arms and moves the legs against each other.
Pose Tumble(float pitch, float flail) {
  Pose p;
  p.R("Hips", {pitch, 0, 0}).H({0, -0.12f, 0});
  Both(p, "UpperArm", {-40, 0, 110 + flail});
  Both(p, "LowerArm", {-30, 0, 0});
  p.R("UpperLeg_L", {-30 + flail, 0, 10}).R("UpperLeg_R", {-30 - flail, 0, -10});
  p.R("LowerLeg_L", {50, 0, 0}).R("LowerLeg_R", {50, 0, 0});
  return p;
}

// The legs trade places as `flail` grows: at 0 the thighs are at -35 and -5, at 25 they are at -10
// and -30.
Pose Airborne(float flail) {
  Pose p;
  Both(p, "UpperArm", {-20, 0, 130 + flail});
  Both(p, "LowerArm", {-20, 0, 0});
  p.R("UpperLeg_L", {-35 + flail, 0, 6}).R("UpperLeg_R", {-5 - flail, 0, -6});
  p.R("LowerLeg_L", {60, 0, 0}).R("LowerLeg_R", {30, 0, 0});
  p.R("Neck", {-15, 0, 0});
  return p;
}

Pose Crouch() {
  Pose p;
  // The bends of thigh, shin and foot add up to -50 + 80 - 30 = 0, which keeps the sole level
  // while the hips drop.
  Both(p, "UpperLeg", {-50, 0, 6});
  Both(p, "LowerLeg", {80, 0, 0});
  Both(p, "Foot", {-30, 0, 0});
  Both(p, "UpperArm", {-30, 0, 30});
  Both(p, "LowerArm", {-40, 0, 0});
  p.R("Spine", {20, 0, 0}).H({0, -0.14f, 0});
  return p;
}

// `lift` from 0 to 1 scales the hop and the leg bend together; `wave` only swings the raised arms.
Pose Cheer(float lift, float wave) {
  Pose p;
  Both(p, "UpperArm", {-15, 0, 135 + wave});
  Both(p, "LowerArm", {-10, 0, 0});
  Both(p, "UpperLeg", {-10 * lift, 0, 4});
  Both(p, "LowerLeg", {25 * lift, 0, 0});
  p.R("Neck", {-14, 0, 0}).H({0, 0.12f * lift, 0});
  return p;
}

// `sway` turns just the chest, so the bowed head and hanging arms follow it from side to side.
Pose Slump(float sway) {
  Pose p;
  p.R("Spine", {18, 0, 0}).R("Chest", {12, sway, 0}).R("Neck", {35, 0, 0});
  Both(p, "UpperArm", {10, 0, 2});
  Both(p, "LowerArm", {-5, 0, 0});
  Both(p, "UpperLeg", {-8, 0, 0});
  Both(p, "LowerLeg", {14, 0, 0});
  p.H({0, -0.03f, 0});
  return p;
}

// `b` runs from 0, breathed out, to 1. Both branches start from Stand and overwrite its arms; the
// calm one keeps the forearms and opens the upper arms from 8 to 11, while the ready one moves the
// hips from -0.03 to -0.005.
Pose Breathe(float b, bool ready) {
  Pose p = Stand();
  p.R("Chest", {-2 * b, 0, 0}).R("Neck", {2 * b, 0, 0});
  if (ready) {  // on bare floor: bouncing on the toes, fists up
    Both(p, "UpperArm", {-25, 0, 18});
    Both(p, "LowerArm", {-95, 0, 0});
    Both(p, "UpperLeg", {-14, 0, 5});
    Both(p, "LowerLeg", {26, 0, 0});
    p.R("Spine", {8, 0, 0}).H({0, -0.03f + 0.025f * b, 0});
  } else {
    p.R("UpperArm_L", {0, 0, 8 + 3 * b}).R("UpperArm_R", {0, 0, -8 - 3 * b});
    p.H({0, 0.006f * b, 0});
  }
  return p;
}

}  // namespace

// `paths` must map "Hips" and each bone the poses name to its place in the model, and `hipsRest`
// is in the model file's axes.
std::map<std::string, nlohmann::ordered_json> BuildClips(
    const std::map<std::string, std::string>& paths, V3 hipsRest) {
  std::map<std::string, Json> clips;
  // `length` should equal the time of the last key. A looping clip ends on the pose it began with,
  // so the jump back to the start does not show.
  auto clip = [&](const std::string& name, float length, bool loop, std::vector<Key> keys) {
    clips[name] = MakeClip(paths, hipsRest, length, loop, keys);
  };
  clip("Wait_0", 2.0f, true,
       {{0, Breathe(0, false)}, {1, Breathe(1, false)}, {2, Breathe(0, false)}});
  clip("Wait_1", 0.8f, true,
       {{0, Breathe(0, true)}, {0.4f, Breathe(1, true)}, {0.8f, Breathe(0, true)}});
  // Nine keys, 0.0625 s apart, sample one full stride: i = 2 is phase 0.25 at 0.125 s. The ninth,
  // at phase 1, repeats the first pose to close the loop.
  std::vector<Key> run;
  for (int i = 0; i <= 8; ++i) run.push_back({0.5f * i / 8, RunStep(i / 8.0f)});
  clip("Run", 0.5f, true, run);
  for (int style = 0; style < 3; ++style) {
    clip("Sliding_" + std::to_string(style), 0.6f, true,
         {{0, Slide(style, 0)}, {0.3f, Slide(style, 8)}, {0.6f, Slide(style, 0)}});
  }
  // One return serves all three slide styles, so it starts from style 0 and relies on the
  // cross-fade to hide the difference for the others.
  clip("Sliding_Return", 0.45f, false, {{0, Slide(0, 0)}, {0.25f, Crouch()}, {0.45f, Stand()}});
  // Slips: 0 backwards, 1 a small stumble back, 2 a small stumble forward, 3 forwards,
  // 4 rolling forwards, 5 rolling backwards.
  clip("Slip_0", 0.6f, true,
       {{0, Tumble(-50, 0)}, {0.3f, Tumble(-60, 15)}, {0.6f, Tumble(-50, 0)}});
  clip("Slip_1", 0.5f, true,
       {{0, Tumble(-18, 0)}, {0.25f, Tumble(-26, 20)}, {0.5f, Tumble(-18, 0)}});
  clip("Slip_2", 0.5f, true, {{0, Tumble(18, 0)}, {0.25f, Tumble(26, 20)}, {0.5f, Tumble(18, 0)}});
  clip("Slip_3", 0.6f, true, {{0, Tumble(55, 0)}, {0.3f, Tumble(65, 15)}, {0.6f, Tumble(55, 0)}});
  // The last key is 360 rather than 0, although both look the same, so the angle keeps rising
  // through the turn; ending on 0 would describe rolling back from 180.
  clip("Slip_4", 0.5f, true, {{0, Tumble(0, 0)}, {0.25f, Tumble(180, 10)}, {0.5f, Tumble(360, 0)}});
  clip("Slip_5", 0.5f, true,
       {{0, Tumble(0, 0)}, {0.25f, Tumble(-180, 10)}, {0.5f, Tumble(-360, 0)}});
  clip("Slip_Return", 0.35f, false, {{0, Crouch()}, {0.35f, Stand()}});
  clip("Fall", 0.4f, true, {{0, Airborne(0)}, {0.2f, Airborne(25)}, {0.4f, Airborne(0)}});
  clip("Fall_Return", 0.3f, false, {{0, Crouch()}, {0.3f, Stand()}});
  clip("Win", 0.7f, true, {{0, Cheer(0, 0)}, {0.35f, Cheer(1, 12)}, {0.7f, Cheer(0, 0)}});
  clip("Loss", 2.4f, true, {{0, Slump(-6)}, {1.2f, Slump(6)}, {2.4f, Slump(-6)}});
  return clips;
}

// `clipFolder` is joined to the clip name with a slash, so it is passed without one at the end.
nlohmann::ordered_json BuildController(const std::string& clipFolder) {
  auto path = [&](const std::string& clip) { return clipFolder + "/" + clip; };
  Json states = Json::array();
  auto state = [&](const std::string& name, const std::string& clip, Json extra = Json::object()) {
    Json s = {{"name", name}, {"clip", path(clip)}};
    // Extra fields are copied into the state after the standard ones; an equal key would overwrite
    // them. Run uses this to name the parameter for its playback speed.
    for (auto& [k, v] : extra.items()) s[k] = v;
    states.push_back(s);
  };
  state("Wait_0", "Wait_0");
  state("Wait_1", "Wait_1");
  state("Run", "Run", {{"speedParameter", "RunSpeedScale"}});
  for (int i = 0; i < 3; ++i) state("Sliding_" + std::to_string(i), "Sliding_" + std::to_string(i));
  state("Sliding_Return", "Sliding_Return");
  for (int i = 0; i < 6; ++i) state("Slip_" + std::to_string(i), "Slip_" + std::to_string(i));
  state("Slip_Return", "Slip_Return");
  state("Fall", "Fall");
  state("Fall_Return", "Fall_Return");
  state("Win", "Win");
  state("Loss", "Loss");

  auto trig = [](const std::string& t) { return Json{{"trigger", t}}; };
  // Describes a test on an integer parameter. Joined with a trigger, it lets one trigger lead to
  // several states: Slip_Loop with Slip_Type 4 selects Slip_4.
  auto intIs = [](const std::string& p, int v) {
    return Json{{"int", p}, {"op", "=="}, {"value", v}};
  };
  Json any = Json::array();
  // These rules name no source state, so they are kept apart from the transitions that need a
  // "from".
  auto fromAny = [&](const std::string& to, Json when, float duration) {
    any.push_back({{"to", to}, {"when", when}, {"duration", duration}});
  };
  for (int w = 0; w < 2; ++w)
    fromAny("Wait_" + std::to_string(w), {trig("Wait"), intIs("Wait_Type", w)}, 0.1f);
  fromAny("Run", {trig("Run")}, 0.08f);
  for (int i = 0; i < 3; ++i) {
    fromAny("Sliding_" + std::to_string(i), {trig("Sliding_Loop"), intIs("Sliding_Type", i)}, 0.1f);
  }
  fromAny("Sliding_Return", {trig("Sliding_Return")}, 0.1f);
  for (int i = 0; i < 6; ++i) {
    fromAny("Slip_" + std::to_string(i), {trig("Slip_Loop"), intIs("Slip_Type", i)}, 0.08f);
  }
  fromAny("Slip_Return", {trig("Slip_Return")}, 0.1f);
  fromAny("Fall", {trig("Fall")}, 0.1f);
  fromAny("Fall_Return", {trig("Fall_Return")}, 0.08f);
  fromAny("Win", {trig("Win")}, 0.1f);
  fromAny("Loss", {trig("Loss")}, 0.1f);

  // Cross-fades stay short: while one runs the next trigger waits for it.
  Json transitions = Json::array();
  // Standing still: the wait pose follows the floor under the runner.
  transitions.push_back({{"from", "Wait_0"},
                         {"to", "Wait_1"},
                         {"when", {intIs("Wait_Type", 1)}},
                         {"duration", 0.1f}});
  // The reverse of the rule above. Neither uses a trigger, so changing Wait_Type is enough to
  // switch the pose.
  transitions.push_back({{"from", "Wait_1"},
                         {"to", "Wait_0"},
                         {"when", {intIs("Wait_Type", 0)}},
                         {"duration", 0.1f}});
  // Getting up ends in the wait pose unless a new trigger came first.
  for (const char* from : {"Sliding_Return", "Slip_Return", "Fall_Return"}) {
    // An exit time of 1 is the end of the clip, and there is no "when": the switch depends on
    // playback alone.
    transitions.push_back(
        {{"from", from}, {"to", "Wait_0"}, {"exitTime", 1.0f}, {"duration", 0.1f}});
  }
  // Each name used with trig() above must be listed here, spelt the same way.
  Json triggers = Json::array({"Wait", "Run", "Sliding_Loop", "Sliding_Return", "Slip_Loop",
                               "Slip_Return", "Fall", "Fall_Return", "Win", "Loss"});
  // The starting values agree with each other: Wait_Type 0 belongs to the default state Wait_0, so
  // neither wait transition applies at the start, and a speed scale of 1 leaves the run at its
  // written pace.
  return {{"parameters",
           {{"triggers", triggers},
            {"integers", {{"Wait_Type", 0}, {"Sliding_Type", 0}, {"Slip_Type", 0}}},
            {"floats", {{"RunSpeedScale", 1.0}}}}},
          {"defaultState", "Wait_0"},
          {"states", states},
          {"anyState", any},
          {"transitions", transitions}};
}

}  // namespace characters
