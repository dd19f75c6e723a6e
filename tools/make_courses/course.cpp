#include "course.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace courses {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFloorThickness = 0.4;
constexpr double kDeckThickness = 0.4;
constexpr double kWallHeight = 0.9;
constexpr double kWallThickness = 0.4;
constexpr double kOverlap = 0.05;  // neighbouring floor pieces overlap so no ray meets a seam
constexpr double kCoinHeight = 0.8;
constexpr double kCoinSpacing = 2.4;
constexpr double kStartBack = 10;  // floor behind the start line: racers queue at +2, +4, +6
constexpr double kVergeWidth = 6;
// How far beyond each side of the lane the goal line reaches.
constexpr double kGoalLineReach = 20;
// A narrowing funnel runs this far along the course per unit it closes in.
constexpr double kFunnelRun = 3;
// The flat stretch with a board before a climb.
constexpr double kRunUp = 5;
constexpr const char* kCoinTemplate = "Prefab/Stage/Parts/CoinPrefab";

// A rectangle of lane seen from above. Lengths along the course are x0 - x1, so swapping the two
// would give a box of negative size.
struct Rect {
  double x0, x1;  // x0 > x1: x0 is nearer the start
  double z0, z1;  // z0 < z1
};

double Deg(double radians) {
  return radians * 180.0 / kPi;
}

// A missing key and a value of the wrong type both give the fallback without an error, so a width
// written as the string "8" is ignored.
double Num(const J& s, const char* key, double fallback) {
  auto it = s.find(key);
  return it != s.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Str(const J& s, const char* key, const std::string& fallback) {
  auto it = s.find(key);
  return it != s.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// `rgb` must hold at least three numbers. The emission is the same colour scaled, so 0.55 glows at
// 55% of each channel.
J Material(const J& rgb, double rim, double emission) {
  J m = J::object();
  m["color"] = Rgba(rgb[0].get<double>(), rgb[1].get<double>(), rgb[2].get<double>());
  // At zero the key is left out altogether rather than written as black.
  if (emission > 0) {
    m["emission"] = V3(rgb[0].get<double>() * emission, rgb[1].get<double>() * emission,
                       rgb[2].get<double>() * emission);
  }
  m["rim"] = R(rim);
  m["toon"] = true;
  return m;
}

class Builder {
 public:
  explicit Builder(const J& d);
  CourseOutput Run();

 private:
  // The last part must be one of the material names PaletteMaterials writes, such as "Floor" or
  // "Deco2", or the mesh points at a material that was not made for this course.
  std::string Mat(const std::string& key) const { return "Material/Stage/" + name_ + "/" + key; }
  J& Group(const char* name);

  void Segment(const J& s);
  double Widen(double width, const J& s);
  void Start(const J& s, double length);
  void Goal(const J& s, double length);
  void Section(const J& s, const std::string& kind, double length, double rise);
  void Pit(const J& s, double length);
  void Jump(const J& s, double length);
  void Bridge(const J& s, double length);
  void Blocks(const J& s, double length);

  void FlatFloor(const Rect& r, double y, const std::string& prefix = "Floor",
                 double thickness = kFloorThickness, const std::string& material = "Floor");
  void SlopedFloor(double xa, double xb, double z0, double z1, double ya, double yb,
                   const std::string& prefix = "Floor", double thickness = kFloorThickness,
                   const std::string& material = "Floor", const char* group = "Track");
  void FloorWithHoles(const Rect& area, double y, const std::vector<Rect>& holes);
  void Walls(double xa, double xb, double ya, double yb, const J& s);
  void WallPiece(const std::string& name, double xa, double xb, double z, double ya, double yb,
                 double height, const char* group = "Fences");
  void Plate(double xa, double xb, double ya, double yb);
  void Boards(const J& s, double xa, double length, double y);
  void Board(double x, double y, double width);
  void Obstacles(const std::string& kind, const J& s, double xa, double length, double y);
  void Hammer(double x, double y, int side, int phase, double reach);
  void Sweeper(double x, double y, int side, int phase);
  void Pusher(double x, double y, int side, int phase);
  void Popper(double x, double y, double z, int phase);
  void Coins(const std::string& pattern, double xa, double xb, double ya, double yb,
             double zCentre = 0);
  void Coin(double x, double y, double z);
  void Scenery(double xa, double xb, double ya, double yb, const J& s);
  void Decor(const std::string& kind, double x, double y, double z);
  void Gate(double x, double y, const std::string& banner);
  void Checker(double x, double y);
  std::string Controller(const std::string& kind, int phase, const std::string& variant = "");
  double Rand();  // 0..1, the same sequence on every run

  // Held by reference, so the description must outlive the builder.
  const J& description_;
  std::string name_;
  J palette_;
  std::vector<std::string> decor_;
  J root_;
  // A map keeps its elements in place, so a reference from Group stays valid while other groups
  // are added. A reference to a child inside a group does not survive the next child added there.
  std::map<std::string, J> groups_;
  Names names_;
  // Clips and controllers made for this course's lane widths, filled by Pusher and handed over by
  // Run.
  std::vector<AssetFile> extra_;
  // The cursor: where the next segment begins, its floor height and the current lane width. x_
  // starts at 0 and falls as the course grows.
  double x_ = 0, y_ = 0, w_ = 12;
  double funnelEnd_ = 0;  // where the current segment's own side walls begin
  // Which walls the latest call of Walls put up. Scenery reads them for the same stretch, and
  // Widen reads them as the walls of the segment before.
  bool leftWall_ = true, rightWall_ = true;
  // Lowest floor height at a segment's end so far, never above 0. Run hangs the fall volume and
  // the backdrop below it.
  double minY_ = 0;
  int coins_ = 0, obstacles_ = 0;
  uint32_t rng_ = 1;
  // Where the next decoration goes. It carries over from stretch to stretch, so the spacing runs
  // on across their joints.
  double nextDecor_ = 0;
};

// Name and palette are required and throw when absent, while the decor list and the width have
// defaults.
Builder::Builder(const J& d) : description_(d) {
  name_ = d.at("name").get<std::string>();
  palette_ = d.at("palette");
  for (const J& k : d.value("decor", J::array())) decor_.push_back(k.get<std::string>());
  w_ = Num(d, "width", 12);
  // The seed is a hash of the name in wrapping unsigned arithmetic. Renaming a course therefore
  // rearranges its decorations.
  for (char c : name_) rng_ = rng_ * 131u + static_cast<unsigned char>(c);
  root_ = Object("Stage");
  AddComponent(root_, {{"type", "NavMeshSurface"}});
  // Creates the groups up front so that even an unused one exists. Run attaches this same list: a
  // group named elsewhere would be created on demand but would not reach the stage.
  for (const char* g : {"Track", "Fences", "Hazards", "Pickups", "Scenery", "Markers"}) Group(g);
}

// A linear congruential generator that relies on 32-bit wrap-around. An extra or a missing call
// anywhere changes each later draw of the course.
double Builder::Rand() {
  rng_ = rng_ * 1664525u + 1013904223u;
  // The weaker low eight bits are dropped. The other 24 are divided by 2^24, so the result can be
  // 0 but stays below 1.
  return (rng_ >> 8) / 16777216.0;
}

J& Builder::Group(const char* name) {
  auto it = groups_.find(name);
  if (it == groups_.end()) it = groups_.emplace(name, Object(name)).first;
  return it->second;
}

// The variant becomes part of the kind, so "Pusher" with "_W120" gets controllers of its own.
std::string Builder::Controller(const std::string& kind, int phase, const std::string& variant) {
  return ObstacleController(kind + variant, phase);
}

// ---- floors and walls ----

void Builder::FlatFloor(const Rect& r, double y, const std::string& prefix, double thickness,
                        const std::string& material) {
  // The overlap is added at both ends along the course and not across it: a piece from x 0 to -10
  // is 10.1 long. `y` is the height of the top, so the box is centred half a thickness lower.
  const double length = r.x0 - r.x1 + 2 * kOverlap;
  const double width = r.z1 - r.z0;
  const V size{length, thickness, width};
  J o = Object(names_.Next(prefix), {(r.x0 + r.x1) / 2, y - thickness / 2, (r.z0 + r.z1) / 2});
  o["layer"] = 10;
  AddComponent(o, BoxCollider(size));
  AddComponent(o, BoxMesh(size, Mat(material), false));
  AddChild(Group("Track"), std::move(o));
}

// A slab whose top runs from height ya at xa to yb at xb (the course runs towards -X).
void Builder::SlopedFloor(double xa, double xb, double z0, double z1, double ya, double yb,
                          const std::string& prefix, double thickness, const std::string& material,
                          const char* group) {
  // The run is positive because xa is nearer the start. With run 4 and rise 3 the pitch is 36.87
  // degrees and the slab is 5 + 0.1 long.
  const double run = xa - xb;
  const double rise = yb - ya;
  const double pitch = std::atan2(rise, run);
  const double length = std::sqrt(run * run + rise * rise) + 2 * kOverlap;
  // The top's middle, less half the thickness along the top's normal.
  const V centre{(xa + xb) / 2 - std::sin(pitch) * thickness / 2,
                 (ya + yb) / 2 - std::cos(pitch) * thickness / 2, (z0 + z1) / 2};
  const V size{length, thickness, z1 - z0};
  // The turn about Z is negative because the slab climbs towards -X; a positive one would tilt it
  // the other way.
  J o = Object(names_.Next(prefix), centre, {0, 0, -Deg(pitch)});
  // Slabs in other groups, such as the banks, are not marked as floor.
  if (std::string(group) == "Track") o["layer"] = 10;
  AddComponent(o, BoxCollider(size));
  AddComponent(o, BoxMesh(size, Mat(material), false));
  AddChild(Group(group), std::move(o));
}

// The floor of a stretch with holes cut in it: bands across the lane between the holes' sides,
// each band split along the course around the holes that cross it.
void Builder::FloorWithHoles(const Rect& area, double y, const std::vector<Rect>& holes) {
  // With a lane from -6 to 6 and a hole from -6 to -2, the cuts sort to -6, -2, 6. That gives two
  // bands: one the hole crosses and one of unbroken floor.
  std::vector<double> cuts{area.z0, area.z1};
  for (const Rect& h : holes) {
    // A hole reaching past the lane is cut at its edge, so no band lies outside the area.
    cuts.push_back(std::clamp(h.z0, area.z0, area.z1));
    cuts.push_back(std::clamp(h.z1, area.z0, area.z1));
  }
  std::sort(cuts.begin(), cuts.end());
  // Holes that share a side, or touch the lane's edge, give equal cuts; these would make bands of
  // no width.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double z0 = cuts[i], z1 = cuts[i + 1];
    if (z1 - z0 < 0.01) continue;
    std::vector<std::pair<double, double>> gaps;  // along x, (x0 > x1)
    for (const Rect& h : holes) {
      // The small margins keep a hole that merely touches a band's side from splitting that band.
      if (h.z0 < z1 - 0.001 && h.z1 > z0 + 0.001) gaps.push_back({h.x0, h.x1});
    }
    // Larger x comes first, in the direction of travel, because the sweep below moves from the
    // start end to the far end.
    std::sort(gaps.begin(), gaps.end(), [](auto a, auto b) { return a.first > b.first; });
    double x = area.x0;
    for (const auto& [g0, g1] : gaps) {
      // Floor is laid from the end of the last hole to the start of this one. In a band from 0 to
      // -20 with a hole from -2 to -18, this lays 0 to -2 and the line after the loop lays -18 to
      // -20.
      if (g0 < x - 0.01) FlatFloor({x, g0, z0, z1}, y);
      // Taking the minimum keeps the sweep from moving back when holes overlap or one lies inside
      // another.
      x = std::min(x, g1);
    }
    if (x > area.x1 + 0.01) FlatFloor({x, area.x1, z0, z1}, y);
  }
}

// A funnel's slanted walls are frictionless: a racer pushed along one glides into the narrower
// lane, where a rough slanted wall held a racer pressing into it almost still.
J FunnelCollider(V size) {
  J c = BoxCollider(size);
  c["friction"] = 0;
  return c;
}

// ya and yb are the heights of the wall's foot, so the box is moved up half its height along the
// slope's normal. The collider is added before the mesh, and Start and Goal rely on that order
// when they resize a piece.
void Builder::WallPiece(const std::string& name, double xa, double xb, double z, double ya,
                        double yb, double height, const char* group) {
  const double run = xa - xb;
  const double rise = yb - ya;
  const double pitch = std::atan2(rise, run);
  // The extra thickness lets a wall run half a thickness past each end, which closes the corner
  // with the next wall.
  const double length = std::sqrt(run * run + rise * rise) + kWallThickness;
  const V centre{(xa + xb) / 2 - std::sin(pitch) * (-height / 2),
                 (ya + yb) / 2 + std::cos(pitch) * height / 2, z};
  const V size{length, height, kWallThickness};
  J o = Object(name, centre, {0, 0, -Deg(pitch)});
  AddComponent(o, BoxCollider(size));
  AddComponent(o, BoxMesh(size, Mat("Wall")));
  AddChild(Group(group), std::move(o));
}

void Builder::Walls(double xa, double xb, double ya, double yb, const J& s) {
  if (funnelEnd_ < xa) {
    // The funnel's slanted walls stand at the start of this stretch.
    ya += (yb - ya) * (xa - funnelEnd_) / (xa - xb);
    xa = funnelEnd_;
  }
  const std::string walls = Str(s, "walls", "both");
  leftWall_ = walls == "both" || walls == "left";
  rightWall_ = walls == "both" || walls == "right";
  const double z = w_ / 2 + kWallThickness / 2;
  // Screen left is -Z for a camera looking down the course.
  if (leftWall_)
    WallPiece(names_.Next("Wall_L"), xa, xb, -z, ya, yb, Num(s, "leftWallHeight", kWallHeight));
  if (rightWall_) WallPiece(names_.Next("Wall_R"), xa, xb, z, ya, yb, kWallHeight);
}

// A change of width. A narrowing lane is funnelled by walls at a slant (a racer running along a
// wall slides into the narrower lane); a widening one closes the step with a wall across.
// Returns how far the funnel reaches into the segment, where its own walls begin.
double Builder::Widen(double width, const J& s) {
  if (std::abs(width - w_) < 0.01) return 0;
  const std::string walls = Str(s, "walls", "both");
  const double from = w_ / 2 + kWallThickness / 2;
  const double to = width / 2 + kWallThickness / 2;
  const double funnel = width < w_ ? kFunnelRun * (from - to) : 0;
  for (int side : {-1, 1}) {
    const bool was = side < 0 ? leftWall_ : rightWall_;
    const bool now = walls == "both" || walls == (side < 0 ? "left" : "right");
    if (!was || !now) continue;
    if (funnel > 0) {
      const double dz = from - to;
      J o = Object(names_.Next("Wall_Funnel"),
                   {x_ - funnel / 2, y_ + kWallHeight / 2, side * (from + to) / 2},
                   {0, -side * Deg(std::atan2(dz, funnel)), 0});
      const V size{std::sqrt(funnel * funnel + dz * dz) + kWallThickness, kWallHeight,
                   kWallThickness};
      AddComponent(o, FunnelCollider(size));
      AddComponent(o, BoxMesh(size, Mat("Wall")));
      AddChild(Group("Fences"), std::move(o));
    } else {
      J o = Object(names_.Next("Wall_Step"), {x_, y_ + kWallHeight / 2, side * (from + to) / 2});
      const V size{kWallThickness, kWallHeight, std::abs(to - from) + kWallThickness};
      AddComponent(o, BoxCollider(size));
      AddComponent(o, BoxMesh(size, Mat("Wall")));
      AddChild(Group("Fences"), std::move(o));
    }
  }
  // The wider floor of the two reaches under the funnel or the step.
  if (funnel > 0) FlatFloor({x_, x_ - funnel, -w_ / 2, w_ / 2}, y_);
  w_ = width;
  return funnel;
}

// ---- what stands on the floor ----

void Builder::Plate(double xa, double xb, double ya, double yb) {
  // Dry plates lie a centimetre above the lotion.
  SlopedFloor(xa, xb, -w_ / 2, w_ / 2, ya + 0.01, yb + 0.01, "Floor_CoursePlate", 0.2, "Plate",
              "Track");
  // A plate is no floor: it keeps its own layer.
  J& track = Group("Track");
  track["children"].back().erase("layer");
}

// One accelerator board of the given width across the middle of the lane.
void Builder::Board(double x, double y, double width) {
  const double boardLength = 4;
  // Unturned, a board pushes along -X: forward.
  J o = Object(names_.Next("Accelerator"), {x, y + 0.05, 0});
  AddComponent(o, BoxCollider({boardLength, 0.1, width}, true));
  AddComponent(o, BoxMesh({boardLength, 0.1, width}, Mat("Accel"), false));
  for (int c = 0; c < 3; ++c) {
    // Bars across the board, brightest at its front.
    J bar = Object("Stripe_" + std::to_string(c), {1.2 - c * 1.2, 0.06, 0});
    // The bars are children of the board, so Boards can move the whole by changing one position.
    AddComponent(bar, BoxMesh({0.35, 0.02, width * 0.8}, Mat(c == 0 ? "Glow" : "Trim"), false));
    AddChild(o, std::move(bar));
  }
  AddChild(Group("Track"), std::move(o));
}

// Spreads `boards` rows along the stretch and `lanes` boards across each row.
void Builder::Boards(const J& s, double xa, double length, double y) {
  const int count = static_cast<int>(Num(s, "boards", 1));
  const int lanes = static_cast<int>(Num(s, "lanes", 1));
  for (int i = 0; i < count; ++i) {
    // Each row stands in the middle of its equal share: two rows on a length of 20 lie 5 and 15
    // past xa.
    const double x = xa - length * (i + 0.5) / count;
    if (lanes == 1) {
      Board(x, y, w_ - 1);
      continue;
    }
    // Half a unit stays free at each wall and 0.6 between neighbours. A lane 12 wide with two
    // lanes gets boards 4.9 wide at z -2.75 and 2.75.
    const double laneWidth = (w_ - 1) / lanes - 0.6;
    for (int lane = 0; lane < lanes; ++lane) {
      const double z = -w_ / 2 + 0.5 + (w_ - 1) * (lane + 0.5) / lanes;
      Board(x, y, laneWidth);
      // Board always builds at z 0, so the child just added is moved sideways afterwards. Nothing
      // may be added to Track between the two lines.
      Group("Track")["children"].back()["transform"]["position"][2] = R(z);
    }
  }
}

void Builder::Hammer(double x, double y, int side, int phase, double reach) {
  // The mallet's post stands just outside the wall on `side`; the arm comes down across the
  // lane. The object named "Hammer" carries the animation, so its parent marks the strike point
  // where the hammer effect plays.
  const double pivotZ = side * (w_ / 2 + 0.45);
  const double pivotHeight = 0.7;
  // In a lane 12 wide with reach 1.7 the pivot is 6.45 out and the arm 4.75 long, so the head
  // lands at z 1.7. In a narrow lane the minimum of 2 wins and the head comes down nearer the
  // middle than `reach` says.
  const double arm = std::max(2.0, std::abs(pivotZ) - reach);
  const double strikeZ = pivotZ - side * arm;
  J base = Object(names_.Next("Hammer"), {x, y, strikeZ});
  // Children are placed relative to the strike point, so the post and the pivot lie a full arm's
  // length out from it.
  J post = Object("HammerPost", {0, pivotHeight / 2 + 0.3, pivotZ - strikeZ});
  AddComponent(post, BoxMesh({0.7, pivotHeight + 0.6, 0.7}, Mat("Trim")));
  AddChild(base, std::move(post));
  // The half turn on the left lets both sides play the same clip. The side is not part of the
  // controller's name.
  J hammer = Object("Hammer", {0, pivotHeight, pivotZ - strikeZ}, {0, side > 0 ? 0.0 : 180.0, 0});
  AddComponent(hammer, {{"type", "Animator"}, {"controller", Controller("Hammer", phase)}});
  AddComponent(hammer, {{"type", "ExecEffectComponent"}});
  J armObject = Object("Arm");
  // The arm is modelled standing upright from the pivot: the shaft's middle is at half its length
  // and the head at its end.
  J shaft = Object("Shaft", {0, arm / 2, 0});
  AddComponent(shaft, CylinderMesh(0.18, arm, Mat("Trim")));
  AddChild(armObject, std::move(shaft));
  J head = Object("HammerHead", {0, arm, 0});
  AddComponent(head, BoxCollider({2.0, 1.3, 1.2}));
  // The cylinder is tipped over to lie along the course, matching the collider: 2.0 long and 1.3
  // across.
  J headMesh = Object("Mallet", {}, {0, 0, 90});
  AddComponent(headMesh, CylinderMesh(0.65, 2.0, Mat("Obstacle")));
  AddChild(head, std::move(headMesh));
  for (int end : {-1, 1}) {
    J band = Object("Band_" + std::to_string(end > 0), {end * 0.8, 0, 0}, {0, 0, 90});
    // Slightly wider than the mallet, 0.7 against 0.65, so the bands show around it.
    AddComponent(band, CylinderMesh(0.7, 0.2, Mat("Obstacle2")));
    AddChild(head, std::move(band));
  }
  AddChild(armObject, std::move(head));
  AddChild(hammer, std::move(armObject));
  AddChild(base, std::move(hammer));
  AddChild(Group("Hazards"), std::move(base));
}

void Builder::Sweeper(double x, double y, int side, int phase) {
  // The post stands just outside the wall, the bar turns above the wall's top and its tip
  // passes 1.3 from the middle of the lane.
  const double postZ = side * (w_ / 2 + 0.45);
  // For a lane 12 wide the post is 6.45 out and the bar 5.15 long.
  const double bar = std::abs(postZ) - 1.3;
  J o = Object(names_.Next("Sweeper"), {x, y, postZ});
  AddComponent(o, {{"type", "Animator"}, {"controller", Controller("Sweeper", phase)}});
  J post = Object("Post", {0, 0.8, 0});
  AddComponent(post, CylinderMesh(0.35, 1.6, Mat("Trim")));
  AddChild(o, std::move(post));
  // The bar is 0.4 high and centred at 1.1, so its underside is at 0.9, level with the top of a
  // wall.
  J arm = Object("Arm", {0, 1.1, 0});
  // The beam is centred half its length towards the lane, which puts its outer end on the axis of
  // the post. Turning "Arm" therefore swings it about the post.
  J beam = Object("Bar", {0, 0, -side * bar / 2});
  AddComponent(beam, BoxCollider({0.45, 0.4, bar}));
  AddComponent(beam, BoxMesh({0.45, 0.4, bar}, Mat("Obstacle")));
  // Measured from the beam's middle, so another half length brings it to the free end.
  J tip = Object("Tip", {0, 0, -side * bar / 2});
  AddComponent(tip, SphereMesh(0.35, Mat("Obstacle2")));
  AddChild(beam, std::move(tip));
  AddChild(arm, std::move(beam));
  AddChild(o, std::move(arm));
  AddChild(Group("Hazards"), std::move(o));
}

// A block that slides from beside the wall on `side` to near the middle of the lane and back.
void Builder::Pusher(double x, double y, int side, int phase) {
  // The block's travel fits the lane, so its clip is made for this width.
  const double outer = w_ / 2 - 1.2, inner = 1.6;
  char width[16];
  // The width goes into the name in tenths with at least three digits: 12 gives "_W120" and 8.5
  // gives "_W085".
  std::snprintf(width, sizeof width, "_W%03d", static_cast<int>(std::lround(w_ * 10)));
  const std::string variant = width;
  const std::string clipPath =
      std::string(kAnimFolder) + "/Pusher" + variant + "_P" + std::to_string(phase);
  // Pushers of the same width and phase share one clip and controller. A second copy would put two
  // files with the same path in the output.
  if (std::none_of(extra_.begin(), extra_.end(),
                   [&](const AssetFile& f) { return f.path == clipPath; })) {
    Clip c;
    c.length = 4.0;
    // The path must match the child named "Block" below. The block waits outside until 1.6, is in
    // by 2.6, holds until 3.0 and is back at 4.0, where it began, so the loop has no jump.
    c.channels.push_back({"Block",
                          "position",
                          {{0, {0, 0.6, outer}},
                           {1.6, {0, 0.6, outer}},
                           {2.6, {0, 0.6, inner}},
                           {3.0, {0, 0.6, inner}},
                           {4.0, {0, 0.6, outer}}}});
    // A quarter of the four seconds per phase, so phase 3 runs three seconds later than phase 0.
    extra_.push_back({clipPath, ClipJson(Shifted(c, c.length * phase / kPhases))});
    extra_.push_back({Controller("Pusher", phase, variant), LoopController(clipPath)});
  }
  // Turned about the lane's middle for the left side: the clip moves along +Z.
  J o = Object(names_.Next("Pusher"), {x, y, 0}, {0, side > 0 ? 0.0 : 180.0, 0});
  AddComponent(o, {{"type", "Animator"}, {"controller", Controller("Pusher", phase, variant)}});
  // The same position as the clip's resting keys. In a lane 12 wide that is z 4.8, which leaves
  // 0.2 between the block and the wall.
  J block = Object("Block", {0, 0.6, outer});
  AddComponent(block, BoxCollider({1.8, 1.2, 2.0}));
  AddComponent(block, BoxMesh({1.8, 1.2, 2.0}, Mat("Obstacle")));
  J stripe = Object("Stripe", {0, 0.1, 0});
  AddComponent(stripe, BoxMesh({1.84, 0.3, 2.04}, Mat("Obstacle2")));
  AddChild(block, std::move(stripe));
  AddChild(o, std::move(block));
  AddChild(Group("Hazards"), std::move(o));
}

void Builder::Popper(double x, double y, double z, int phase) {
  J o = Object(names_.Next("Popper"), {x, y, z});
  AddComponent(o, {{"type", "Animator"}, {"controller", Controller("Popper", phase)}});
  // Lies on the floor and stays there, marking the spot while the pillar is down.
  J ring = Object("Ring", {0, 0.015, 0});
  AddComponent(ring, CylinderMesh(1.05, 0.03, Mat("Trim"), false));
  AddChild(o, std::move(ring));
  // As built the pillar is sunk out of sight: its body ends 0.1 below the floor's surface and its
  // cap 0.03 below.
  J pillar = Object("Pillar", {0, -1.5, 0});
  J body = Object("Body", {0, 0.7, 0});
  AddComponent(body, BoxCollider({1.5, 1.4, 1.5}));
  AddComponent(body, CylinderMesh(0.8, 1.4, Mat("Obstacle")));
  J cap = Object("Cap", {0, 0.72, 0});
  AddComponent(cap, CylinderMesh(0.82, 0.1, Mat("Obstacle2")));
  AddChild(body, std::move(cap));
  AddChild(pillar, std::move(body));
  AddChild(o, std::move(pillar));
  AddChild(Group("Hazards"), std::move(o));
}

void Builder::Obstacles(const std::string& kind, const J& s, double xa, double length, double y) {
  const int count = static_cast<int>(Num(s, "count", 2));
  // How close to the middle of the lane a hammer's head comes down (its centre, from z = 0).
  const double reach = Num(s, "reach", 1.7);
  const int firstSide = Str(s, "first", "right") == "left" ? -1 : 1;
  for (int i = 0; i < count; ++i) {
    const double x = xa - length * (i + 0.5) / count;
    const int side = i % 2 == 0 ? firstSide : -firstSide;
    const int phase = (i * 3 + static_cast<int>(Num(s, "phase", 0))) % kPhases;
    ++obstacles_;
    if (kind == "hammers") {
      Hammer(x, y, side, phase, reach);
    } else if (kind == "sweepers") {
      Sweeper(x, y, side, phase);
    } else if (kind == "pushers") {
      Pusher(x, y, side, phase);
    } else if (kind == "poppers") {
      // Beside the middle of the lane, where a racer heading straight on passes them.
      // `at` lists where across the lane they stand instead, in turn (0: on the straight line).
      const double zs[] = {2.2, -2.2, 3.8, -3.8};
      double z = zs[i % 4];
      if (s.contains("at") && !s.at("at").empty()) {
        z = s.at("at").at(static_cast<size_t>(i) % s.at("at").size()).get<double>();
      }
      Popper(x, y, std::clamp(z, -w_ / 2 + 1, w_ / 2 - 1), phase);
    }
  }
}

// ---- coins ----

void Builder::Coin(double x, double y, double z) {
  AddChild(Group("Pickups"), Nested(kCoinTemplate, names_.Next("CoinPrefab", 3), {x, y, z}));
  ++coins_;
}

// Lays a pattern evenly between xa and xb, following the slope from ya to yb. The patterns'
// sideways offsets are fixed and do not scale with the lane's width.
void Builder::Coins(const std::string& pattern, double xa, double xb, double ya, double yb,
                    double zCentre) {
  if (pattern.empty() || pattern == "none") return;
  // Coins keep 1.5 away from both ends, so patterns of adjoining stretches do not run into each
  // other.
  const double from = xa - 1.5;
  const double to = xb + 1.5;
  // A grid's rows stand further apart than a line's coins.
  const double spacing = pattern == "grid" ? 3.0 : kCoinSpacing;
  // From 0 to -20 there are 17 units between the end coins; 17 / 2.4 rounds down to 7 gaps, so 8
  // coins 2.43 apart. A stretch too short for two gets one coin in its middle.
  const int n = std::max(1, static_cast<int>((from - to) / spacing) + 1);
  for (int i = 0; i < n; ++i) {
    const double x = n == 1 ? (from + to) / 2 : from - (from - to) * i / (n - 1);
    // How far along the stretch the coin is, from 0 at xa to 1 at xb, used to read the floor's
    // height there.
    const double f = (xa - x) / (xa - xb);
    const double y = ya + (yb - ya) * f + kCoinHeight;
    std::vector<double> zs;
    if (pattern == "line") zs = {0};
    if (pattern == "lanes") zs = {-3, 0, 3};
    if (pattern == "left") zs = {-3};
    if (pattern == "right") zs = {3};
    if (pattern == "sides") zs = {-3.5, 3.5};
    // A sine wave with a period of eight coins: the third stands at 3, the fifth at the middle and
    // the seventh at -3.
    if (pattern == "zigzag") zs = {3 * std::sin(2 * kPi * i / 8)};
    if (pattern == "grid") zs = {-4, -2, 0, 2, 4};
    // A pattern that matched none of the above stops the build instead of silently leaving the
    // stretch without coins.
    if (zs.empty()) throw std::runtime_error("unknown coin pattern " + pattern);
    for (double z : zs) Coin(x, y, zCentre + z);
  }
}

// ---- scenery ----

void Builder::Decor(const std::string& kind, double x, double y, double z) {
  // These three draws happen for every kind in this order, so swapping one decoration for another
  // leaves the rest of the sequence as it was.
  const double turn = std::floor(Rand() * 360);
  const double scale = 0.85 + 0.3 * Rand();
  // One of Deco1 to Deco3, the three that PaletteMaterials makes from the palette's "deco"
  // colours.
  const std::string deco = "Deco" + std::to_string(1 + static_cast<int>(Rand() * 3) % 3);
  J o = Object(names_.Next("Deco_" + kind), {x, y, z}, {0, turn, 0});
  // Scales only the position. The callers scale the mesh sizes themselves, and both must use the
  // same factor or the parts come apart.
  auto part = [&](const char* name, V at, J mesh, V rot = {}) {
    J p = Object(name, {at.x * scale, at.y * scale, at.z * scale}, rot);
    AddComponent(p, std::move(mesh));
    AddChild(o, std::move(p));
  };
  if (kind == "tree") {
    part("Trunk", {0, 0.9, 0}, CylinderMesh(0.22 * scale, 1.8 * scale, Mat("Trim")));
    part("Crown", {0, 2.5, 0}, SphereMesh(1.15 * scale, Mat(deco)));
  } else if (kind == "pine") {
    part("Trunk", {0, 0.6, 0}, CylinderMesh(0.2 * scale, 1.2 * scale, Mat("Trim")));
    part("Crown", {0, 2.4, 0}, CapsuleMesh(0.8 * scale, 3.4 * scale, Mat(deco)));
  } else if (kind == "rock") {
    part("Stone", {0, 0.4, 0}, SphereMesh(0.9 * scale, Mat(deco)));
    part("Pebble", {0.9, 0.2, 0.4}, SphereMesh(0.45 * scale, Mat(deco)));
  } else if (kind == "lamp") {
    part("Pole", {0, 1.6, 0}, CylinderMesh(0.1 * scale, 3.2 * scale, Mat("Trim")));
    part("Light", {0, 3.3, 0}, SphereMesh(0.35 * scale, Mat("Glow")));
  } else if (kind == "crate") {
    part("Box", {0, 0.6, 0}, BoxMesh({1.2 * scale, 1.2 * scale, 1.2 * scale}, Mat(deco)));
    part("Lid", {0.2, 1.5, 0.1}, BoxMesh({0.7 * scale, 0.6 * scale, 0.7 * scale}, Mat("Trim")),
         {0, 25, 0});
  } else if (kind == "buoy") {
    part("Float", {0, 0.5, 0}, CylinderMesh(0.6 * scale, 1.0 * scale, Mat(deco)));
    part("Top", {0, 1.2, 0}, SphereMesh(0.35 * scale, Mat("Glow")));
  } else if (kind == "crystal") {
    part("Shard", {0, 1.1, 0}, BoxMesh({0.6 * scale, 2.2 * scale, 0.6 * scale}, Mat("Glow")),
         {18, 0, 14});
    part("Chip", {0.7, 0.5, 0.3}, BoxMesh({0.4 * scale, 1.0 * scale, 0.4 * scale}, Mat(deco)),
         {-20, 0, -25});
  } else if (kind == "candy") {
    part("Stick", {0, 0.9, 0}, CylinderMesh(0.08 * scale, 1.8 * scale, Mat("Trim")));
    part("Sweet", {0, 2.0, 0}, SphereMesh(0.8 * scale, Mat(deco)));
  } else if (kind == "snowman") {
    part("Base", {0, 0.7, 0}, SphereMesh(0.8 * scale, Mat("Trim")));
    part("Middle", {0, 1.8, 0}, SphereMesh(0.55 * scale, Mat("Trim")));
    part("Head", {0, 2.6, 0}, SphereMesh(0.38 * scale, Mat("Trim")));
    part("Hat", {0, 3.05, 0}, CylinderMesh(0.28 * scale, 0.45 * scale, Mat(deco)));
  } else if (kind == "column") {
    part("Shaft", {0, 2.0, 0}, CylinderMesh(0.5 * scale, 4.0 * scale, Mat(deco)));
    part("Capital", {0, 4.1, 0}, BoxMesh({1.3 * scale, 0.4 * scale, 1.3 * scale}, Mat("Trim")));
  } else if (kind == "cone") {
    part("Base", {0, 0.05, 0}, BoxMesh({0.9 * scale, 0.1 * scale, 0.9 * scale}, Mat("Trim")));
    part("Cone", {0, 0.55, 0}, CylinderMesh(0.3 * scale, 1.0 * scale, Mat(deco)));
  } else if (kind == "palm") {
    part("Trunk", {0, 1.6, 0}, CylinderMesh(0.2 * scale, 3.2 * scale, Mat("Trim")), {0, 0, 8});
    for (int leaf = 0; leaf < 4; ++leaf) {
      // Each leaf turns about a pivot at the top of the trunk, and its blade is set off from that
      // pivot so that it points outwards.
      J l = Object("Leaf_" + std::to_string(leaf), {0, 3.3 * scale, 0}, {0, 90.0 * leaf, 30});
      J blade = Object("Blade", {0.8 * scale, 0, 0});
      AddComponent(blade, BoxMesh({1.7 * scale, 0.08, 0.45 * scale}, Mat(deco)));
      AddChild(l, std::move(blade));
      AddChild(o, std::move(l));
    }
  } else {
    throw std::runtime_error("unknown decor " + kind);
  }
  AddChild(Group("Scenery"), std::move(o));
}

// Banks beside the lane with scenery on them, where the lane has walls.
void Builder::Scenery(double xa, double xb, double ya, double yb, const J& s) {
  // Middle of a bank: 6 + 0.4 + 3 = 9.4 for a lane 12 wide, so the bank runs from the wall's outer
  // face at 6.4 to 12.4.
  const double off = w_ / 2 + kWallThickness + kVergeWidth / 2;
  for (int side : {-1, 1}) {
    const bool walled = side < 0 ? leftWall_ : rightWall_;
    if (!walled) continue;
    // The bank lies 0.05 lower than the lane's floor.
    SlopedFloor(xa, xb, side * off - kVergeWidth / 2, side * off + kVergeWidth / 2, ya - 0.05,
                yb - 0.05, "Bank", 0.6, "Verge", "Scenery");
    J& banks = Group("Scenery")["children"].back();
    banks["components"].erase(0);  // scenery only: no collider
  }
  if (decor_.empty() || s.value("decor", true) == false) return;
  // The mark is still ahead of this stretch when earlier ones had no decorations, so it is brought
  // up to just past the beginning. Otherwise the old spacing goes on.
  if (nextDecor_ > xa) nextDecor_ = xa - 2;
  while (nextDecor_ > xb) {
    const double f = (xa - nextDecor_) / (xa - xb);
    const double y = ya + (yb - ya) * f;
    for (int side : {-1, 1}) {
      const bool walled = side < 0 ? leftWall_ : rightWall_;
      // A walled side gets a decoration 60% of the time. An open side skips the draw, so changing
      // the walls also changes the decorations that follow.
      if (!walled || Rand() < 0.4) continue;
      // Between 1.4 and 4.8 from the wall's outer face, which leaves at least 1.2 to the bank's
      // far edge.
      const double z = side * (w_ / 2 + kWallThickness + 1.4 + Rand() * (kVergeWidth - 2.6));
      Decor(decor_[static_cast<size_t>(Rand() * decor_.size()) % decor_.size()], nextDecor_, y, z);
    }
    // The next place is 7 to 12 further on, whether or not anything was put here.
    nextDecor_ -= 7 + Rand() * 5;
  }
}

// A chequered line across the lane: a light strip with dark squares on it.
void Builder::Checker(double x, double y) {
  // Whole squares only, stretched to fill the lane: a width of 12.5 gives 12 squares of about
  // 1.04.
  const int squares = static_cast<int>(w_ / 1.0);
  const double size = w_ / squares;
  J line = Object(names_.Next("Line"), {x, y + 0.012, 0});
  AddComponent(line, BoxMesh({2.0, 0.02, w_}, "Material/Stage/Common/CheckerLight", false));
  for (int i = 0; i < squares; ++i) {
    // Each square covers half the strip's depth, and neighbours take opposite halves. The small
    // lift puts the dark faces above the light one so the two do not flicker.
    J sq = Object("Square_" + std::to_string(i),
                  {i % 2 == 0 ? -0.5 : 0.5, 0.004, -w_ / 2 + (i + 0.5) * size});
    AddComponent(sq, BoxMesh({1.0, 0.02, size}, "Material/Stage/Common/CheckerDark", false));
    AddChild(line, std::move(sq));
  }
  AddChild(Group("Scenery"), std::move(line));
}

// An arch over the lane with a banner: start and goal.
void Builder::Gate(double x, double y, const std::string& banner) {
  J gate = Object(names_.Next(banner + "Gate"), {x, y, 0});
  // In a lane 12 wide the pillars are centred at 6.9 and 0.8 thick, so their inner faces at 6.5
  // clear the walls, which end at 6.4.
  const double half = w_ / 2 + 0.9;
  for (int side : {-1, 1}) {
    J pillar = Object(side < 0 ? "PillarL" : "PillarR", {0, 2.6, side * half});
    AddComponent(pillar, BoxMesh({0.8, 5.2, 0.8}, Mat("Trim")));
    AddChild(gate, std::move(pillar));
  }
  J beam = Object("Banner", {0, 5.0, 0});
  AddComponent(beam,
               BoxMesh({0.5, 1.4, 2 * half + 0.8}, "Material/Stage/Common/" + banner + "Banner"));
  AddChild(gate, std::move(beam));
  for (int i = -2; i <= 2; ++i) {
    J bulb = Object("Bulb_" + std::to_string(i + 2), {-0.3, 5.0, i * half / 2.5});
    AddComponent(bulb, SphereMesh(0.22, "Material/Stage/Common/Bulb", false));
    AddChild(gate, std::move(bulb));
  }
  AddChild(Group("Scenery"), std::move(gate));
}

// ---- segments ----

void Builder::Start(const J& s, double length) {
  // Uses absolute positions rather than the cursor: the course's origin is the start line, so this
  // must be the first segment.
  FlatFloor({kStartBack, -length, -w_ / 2, w_ / 2}, y_);
  Walls(kStartBack, -length, y_, y_, s);
  // With both ends at one x the piece has no run, so its pitch is 0 and it comes out as a short
  // stub, which is then given its real size.
  WallPiece("Wall_Back", kStartBack + 0.2, kStartBack + 0.2, 0, y_, y_, kWallHeight);
  J& back = Group("Fences")["children"].back();
  // Component 0 is the collider and 1 the mesh; both must change together or racers would hit a
  // wall other than the one they see. The size spans the lane and the side walls' thickness.
  back["components"][0]["size"] = V3(kWallThickness, kWallHeight, w_ + 2 * kWallThickness);
  back["components"][1]["size"] = V3(kWallThickness, kWallHeight, w_ + 2 * kWallThickness);
  Scenery(kStartBack, -length, y_, y_, s);
  // The player in the middle, the computer racers either side.
  const double zs[] = {0, -2.3, 2.3, -4.4, 4.4};
  for (int i = 0; i < 5; ++i) {
    AddChild(Group("Markers"), Object("StartPos0" + std::to_string(i + 1), {0, y_, zs[i]}));
  }
  Checker(-1.2, y_);
  Gate(-1.2, y_, "Start");
  Coins(Str(s, "coins", ""), -3, -length, y_, y_);
}

void Builder::Goal(const J& s, double length) {
  const double lineX = x_ - 8;
  FlatFloor({x_, x_ - length, -w_ / 2, w_ / 2}, y_);
  Walls(x_, x_ - length, y_, y_, s);
  Scenery(x_, x_ - length, y_, y_, s);
  Coins(Str(s, "coins", ""), x_, lineX + 1, y_, y_);
  // Tall enough that a racer put back on the course from high above still crosses it, deep
  // enough to catch one falling past it below the floor, and far wider than the lane: a racer
  // thrown over a wall beside the line, or falling off the lane's edge just before it, still
  // finishes, rather than landing past the line inside the goal's walls where nothing would
  // ever place it.
  J goal = Object("GoalCollider", {lineX, y_ + 5, 0});
  AddComponent(goal, BoxCollider({1, 70, w_ + 2 * kGoalLineReach}, true));
  AddChild(Group("Markers"), std::move(goal));
  AddChild(Group("Markers"), Object("GoalPos01", {lineX - 7, y_, 0}));
  Checker(lineX + 0.5, y_);
  Gate(lineX, y_, "Goal");
  const double endX = x_ - length;
  WallPiece("Wall_End", endX - 0.2, endX - 0.2, 0, y_, y_, kWallHeight * 2);
  J& end = Group("Fences")["children"].back();
  end["components"][0]["size"] = V3(kWallThickness, kWallHeight * 2, w_ + 2 * kWallThickness);
  end["components"][1]["size"] = V3(kWallThickness, kWallHeight * 2, w_ + 2 * kWallThickness);
}

// A stretch of floor, flat or sloped by `rise`, with a plate, boards or obstacles on it.
void Builder::Section(const J& s, const std::string& kind, double length, double rise) {
  double xa = x_;
  const double xb = x_ - length, ya = y_, yb = y_ + rise;
  if (kind == "ramp" && rise > 0) {
    // A climb starts with a board: racers arrive at the slope sliding fast.
    FlatFloor({xa, xa - kRunUp, -w_ / 2, w_ / 2}, ya);
    Walls(xa, xa - kRunUp, ya, ya, s);
    Scenery(xa, xa - kRunUp, ya, ya, s);
    Board(xa - kRunUp / 2, ya, w_ - 1);
    xa -= kRunUp;
  }
  SlopedFloor(xa, xb, -w_ / 2, w_ / 2, ya, yb);
  Walls(xa, xb, ya, yb, s);
  Scenery(xa, xb, ya, yb, s);
  if (kind == "plate" || s.value("plate", false)) Plate(xa, xb, ya, yb);
  if (kind == "accel") Boards(s, xa, length, ya);
  if (kind == "hammers" || kind == "sweepers" || kind == "pushers" || kind == "poppers") {
    Obstacles(kind, s, xa, length, ya);
  }
  Coins(Str(s, "coins", ""), xa, xb, ya, yb, Num(s, "coinsAt", 0));
}

// Holes in the floor over the fall volume: on one side, in the middle, both sides, or where
// `holes` lists them ([z0, z1] across the lane, or [z0, z1, from, to] with metres along the
// segment), so the floor left between them can wind, narrow and fork. `boards` ("left" or
// "right") lays a board on the open floor of that side of a middle hole.
void Builder::Pit(const J& s, double length) {
  const std::string side = Str(s, "side", "left");
  const double size = Num(s, "size", 4);
  const double holeLength = std::min(length - 2, Num(s, "holeLength", length - 4));
  const double hx0 = x_ - (length - holeLength) / 2, hx1 = hx0 - holeLength;
  std::vector<Rect> holes;
  if (s.contains("holes")) {
    for (const J& h : s.at("holes")) {
      const double from = h.size() >= 4 ? x_ - h.at(2).get<double>() : hx0;
      const double to = h.size() >= 4 ? x_ - h.at(3).get<double>() : hx1;
      holes.push_back({from, to, std::max(-w_ / 2, h.at(0).get<double>()),
                       std::min(w_ / 2, h.at(1).get<double>())});
    }
  } else {
    if (side == "left" || side == "both") holes.push_back({hx0, hx1, -w_ / 2, -w_ / 2 + size});
    if (side == "right" || side == "both") holes.push_back({hx0, hx1, w_ / 2 - size, w_ / 2});
    if (side == "middle") {
      const double at = Num(s, "offset", 0);
      holes.push_back({hx0, hx1, at - size / 2, at + size / 2});
    }
  }
  FloorWithHoles({x_, x_ - length, -w_ / 2, w_ / 2}, y_, holes);
  Walls(x_, x_ - length, y_, y_, s);
  Scenery(x_, x_ - length, y_, y_, s);
  // Hazard stripes round each hole.
  for (const Rect& h : holes) {
    for (double z : {h.z0, h.z1}) {
      if (std::abs(std::abs(z) - w_ / 2) < 0.01) continue;
      J edge = Object(names_.Next("Edge"), {(h.x0 + h.x1) / 2, y_ + 0.01, z});
      AddComponent(edge, BoxMesh({h.x0 - h.x1, 0.02, 0.3}, Mat("Obstacle2"), false));
      AddChild(Group("Scenery"), std::move(edge));
    }
  }
  const std::string boards = Str(s, "boards", "");
  if (!boards.empty() && side == "middle" && !s.contains("holes")) {
    const double at = Num(s, "offset", 0);
    const double z0 = boards == "left" ? -w_ / 2 : at + size / 2;
    const double z1 = boards == "left" ? at - size / 2 : w_ / 2;
    Board(hx0 - 3, y_, z1 - z0 - 0.6);
    Group("Track")["children"].back()["transform"]["position"][2] = R((z0 + z1) / 2);
  }
  Coins(Str(s, "coins", ""), x_, x_ - length, y_, y_, Num(s, "coinsAt", 0));
}

// A jump base over a gap in the middle of the lane; strips along the walls stay, so a racer
// that falls short is put back beside the gap.
void Builder::Jump(const J& s, double length) {
  const double rampLength = Num(s, "rampLength", 3);
  const double height = Num(s, "height", 1.0);
  const double gap = Num(s, "gap", 2);
  const double strip = Num(s, "strip", 1.6);
  // The base may cover only part of the gap's width (`jumpWidth`, centred on `offset`): only a
  // racer aimed at it clears the gap.
  const double at = Num(s, "offset", 0);
  const double rx0 = x_ - 2, rx1 = rx0 - rampLength;
  const double gx0 = rx1, gx1 = gx0 - gap;
  FloorWithHoles({x_, x_ - length, -w_ / 2, w_ / 2}, y_,
                 {{gx0, gx1, -w_ / 2 + strip, w_ / 2 - strip}});
  Walls(x_, x_ - length, y_, y_, s);
  Scenery(x_, x_ - length, y_, y_, s);
  // The jump base: a ramp the racers run up; its contacts make no one slip.
  const double run = rampLength, pitch = std::atan2(height, run);
  const double t = 0.3;
  const double jumpWidth = Num(s, "jumpWidth", w_ - 2 * strip - 0.4);
  J jump = Object(
      names_.Next("JumpBase"),
      {(rx0 + rx1) / 2 - std::sin(pitch) * t / 2, y_ + height / 2 - std::cos(pitch) * t / 2, at},
      {0, 0, -Deg(pitch)});
  const V size{std::sqrt(run * run + height * height), t, jumpWidth};
  AddComponent(jump, BoxCollider(size));
  AddComponent(jump, BoxMesh(size, Mat("Jump")));
  AddChild(Group("Track"), std::move(jump));
  // Coins in an arc over the gap.
  const int arc = 5;
  for (int i = 0; i < arc; ++i) {
    const double f = (i + 0.5) / arc;
    const double x = rx1 + 0.5 - (gap + 2.5) * f;
    Coin(x, y_ + height + 0.9 + 1.2 * std::sin(kPi * f), at);
  }
  Coins(Str(s, "coins", ""), gx1, x_ - length, y_, y_);
}

// A bridge over the middle of a lower stretch: a ramp up, a deck, a ramp down, the lower floor
// running on underneath at full width.
void Builder::Bridge(const J& s, double length) {
  const double height = Num(s, "height", 2.4);
  const double deck = Num(s, "deck", 4);
  const double rampLength = Num(s, "rampLength", 14);
  // `offset`: the deck's middle across the lane; `lower`: false leaves no floor under the
  // bridge, only the fall volume, so the deck is the one way on.
  const double at = Num(s, "offset", 0);
  const bool lower = s.value("lower", true);
  const double a = x_ - kRunUp, b = a - rampLength, d = x_ - length + 2, c = d + rampLength;
  if (lower) {
    FlatFloor({x_, x_ - length, -w_ / 2, w_ / 2}, y_);
  } else {
    FlatFloor({x_, a, -w_ / 2, w_ / 2}, y_);
    FlatFloor({d, x_ - length, -w_ / 2, w_ / 2}, y_);
  }
  Walls(x_, x_ - length, y_, y_, s);
  Scenery(x_, x_ - length, y_, y_, s);
  Board(x_ - kRunUp / 2, y_, deck);
  Group("Track")["children"].back()["transform"]["position"][2] = R(at);
  const double top = y_ + height;
  const double z0 = at - deck / 2, z1 = at + deck / 2;
  SlopedFloor(a, b, z0, z1, y_, top, "Floor_BridgeRamp", kDeckThickness, "Bridge");
  SlopedFloor(b, c, z0, z1, top, top, "Floor_Bridge", kDeckThickness, "Bridge");
  SlopedFloor(c, d, z0, z1, top, y_, "Floor_BridgeRamp", kDeckThickness, "Bridge");
  // `rails`: true along both sides of the deck, false for none, "left" or "right" for one side
  // only, along the ramps too (the other edge open).
  const J rails = s.value("rails", J(true));
  if (rails.is_boolean() && rails.get<bool>()) {
    for (int side : {-1, 1}) {
      WallPiece(names_.Next("Wall_Rail"), b, c, at + side * (deck / 2 + 0.15), top, top, 0.5);
    }
  } else if (rails.is_string()) {
    const double z = at + (rails.get<std::string>() == "left" ? -1 : 1) * (deck / 2 + 0.15);
    WallPiece(names_.Next("Wall_Rail"), a, b, z, y_, top, 0.5);
    WallPiece(names_.Next("Wall_Rail"), b, c, z, top, top, 0.5);
    WallPiece(names_.Next("Wall_Rail"), c, d, z, top, y_, 0.5);
  }
  // Piers under the deck's ends.
  for (double x : {b - 0.6, c + 0.6}) {
    for (int side : {-1, 1}) {
      J pier = Object(names_.Next("Pier"),
                      {x, y_ + (height - kDeckThickness) / 2, at + side * (deck / 2 - 0.45)});
      // Scenery only: a racer under the deck passes them rather than being caught on them.
      const V size{0.7, height - kDeckThickness, 0.7};
      AddComponent(pier, BoxMesh(size, Mat("Trim")));
      AddChild(Group("Track"), std::move(pier));
    }
  }
  Coins(Str(s, "coins", "line"), b, c, top, top, at);
  if (lower) Coins(Str(s, "lowerCoins", ""), x_, x_ - length, y_, y_);
}

// Blocks standing in the lane, each filling a hole of its own size in the floor: the
// navigation mesh has a hole there, so steering racers are led round them, while a racer running
// straight into one stops against it. `at`: [z, metres along] of each; `size`: [along, across].
void Builder::Blocks(const J& s, double length) {
  const J size = s.value("size", J::array({1.6, 3.0}));
  const double lx = size.at(0).get<double>(), lz = size.at(1).get<double>();
  std::vector<Rect> holes;
  for (const J& b : s.at("at")) {
    const double z = b.at(0).get<double>(), along = b.at(1).get<double>();
    holes.push_back({x_ - along + lx / 2, x_ - along - lx / 2, z - lz / 2, z + lz / 2});
  }
  FloorWithHoles({x_, x_ - length, -w_ / 2, w_ / 2}, y_, holes);
  Walls(x_, x_ - length, y_, y_, s);
  Scenery(x_, x_ - length, y_, y_, s);
  const double height = 1.4, below = 1.0;
  for (const Rect& h : holes) {
    const V box{lx, height + below, lz};
    J o = Object(names_.Next("Block"),
                 {(h.x0 + h.x1) / 2, y_ + (height - below) / 2, (h.z0 + h.z1) / 2});
    AddComponent(o, BoxCollider(box));
    AddComponent(o, BoxMesh(box, Mat("Obstacle")));
    J band = Object("Stripe", {0, (height + below) / 2 - 0.25, 0});
    AddComponent(band, BoxMesh({lx + 0.04, 0.3, lz + 0.04}, Mat("Obstacle2")));
    AddChild(o, std::move(band));
    AddChild(Group("Hazards"), std::move(o));
    ++obstacles_;
  }
  Coins(Str(s, "coins", ""), x_, x_ - length, y_, y_, Num(s, "coinsAt", 0));
}

void Builder::Segment(const J& s) {
  const std::string kind = s.at("kind").get<std::string>();
  const double length = Num(s, "length", 10);
  funnelEnd_ = x_ - (s.contains("width") ? Widen(Num(s, "width", w_), s) : 0);
  double rise = 0;
  if (kind == "start") {
    Start(s, length);
  } else if (kind == "goal") {
    Goal(s, length);
  } else if (kind == "pit") {
    Pit(s, length);
  } else if (kind == "jump") {
    Jump(s, length);
  } else if (kind == "bridge") {
    Bridge(s, length);
  } else if (kind == "blocks") {
    Blocks(s, length);
  } else if (kind == "run" || kind == "plate" || kind == "accel" || kind == "ramp" ||
             kind == "hammers" || kind == "sweepers" || kind == "pushers" || kind == "poppers") {
    rise = Num(s, "rise", 0);
    Section(s, kind, length, rise);
  } else {
    throw std::runtime_error(name_ + ": unknown segment kind " + kind);
  }
  x_ -= length;
  y_ += rise;
  minY_ = std::min(minY_, y_);
}

// The palette's colours by material name: what every part of this course is painted with.
std::vector<AssetFile> PaletteMaterials(const std::string& name, const J& palette) {
  // One row of the table: the palette's key, the material's name as used by Mat, and its look.
  struct Entry {
    const char* key;
    const char* material;
    double rim;
    double emission;
  };
  const Entry entries[] = {
      {"floor", "Floor", 0.15, 0},
      {"plate", "Plate", 0.15, 0},
      {"wall", "Wall", 0.25, 0},
      {"trim", "Trim", 0.2, 0},
      {"accel", "Accel", 0.3, 0.55},
      {"obstacle", "Obstacle", 0.3, 0},
      {"obstacle2", "Obstacle2", 0.3, 0.15},
      {"jump", "Jump", 0.3, 0.1},
      {"verge", "Verge", 0.1, 0},
      {"backdrop", "Backdrop", 0, 0},
      {"bridge", "Bridge", 0.3, 0},
      {"glow", "Glow", 0.3, 0.8},
  };
  std::vector<AssetFile> files;
  for (const Entry& e : entries) {
    // Every listed colour is required, even one this course does not use, and the message names
    // the missing key.
    if (!palette.contains(e.key)) throw std::runtime_error(name + ": palette lacks " + e.key);
    files.push_back(
        {"Material/Stage/" + name + "/" + e.material, Material(palette[e.key], e.rim, e.emission)});
  }
  const J& deco = palette.at("deco");
  for (size_t i = 0; i < 3; ++i) {
    // Fewer than three colours are used in turn: with two, Deco3 repeats the first. The list must
    // not be empty, since its size is the divisor.
    files.push_back({"Material/Stage/" + name + "/Deco" + std::to_string(i + 1),
                     Material(deco.at(i % deco.size()), 0.2, 0)});
  }
  return files;
}

CourseOutput Builder::Run() {
  for (const J& s : description_.at("segments")) Segment(s);
  // A margin of 10 beyond the floor at both ends; x_ is now the far end of the last segment.
  const double start = kStartBack + 10, end = x_ - 10;
  // One fall volume under the whole course puts back whoever leaves it.
  J fall = Object("FallCollider", {(start + end) / 2 - 20, minY_ - 25, 0});
  // Reaches 20 past the margin behind the start and 60 past the one beyond the goal. It is 40 high
  // around minY_ - 25, so its top is 5 below the lowest floor.
  AddComponent(fall, BoxCollider({start - end + 80, 40, 300}, true));
  AddChild(Group("Markers"), std::move(fall));
  J backdrop = Object("Backdrop", {(start + end) / 2, minY_ - 16, 0});
  // The plane lies at minY_ - 16, inside the fall volume, so a falling racer meets the volume
  // before the backdrop.
  AddComponent(backdrop, PlaneMesh(start - end + 300, 260, Mat("Backdrop")));
  AddChild(Group("Scenery"), std::move(backdrop));
  for (const char* g : {"Track", "Fences", "Hazards", "Pickups", "Scenery", "Markers"}) {
    // Moves the contents out, so nothing may be added to a group after this.
    AddChild(root_, std::move(Group(g)));
  }
  CourseOutput out;
  out.stageTemplate = std::move(root_);
  out.files = PaletteMaterials(name_, palette_);
  for (AssetFile& f : extra_) out.files.push_back(std::move(f));
  // Counts the floor behind the start line too: a course ending at x -200 is 210 long.
  out.length = kStartBack - x_;
  out.coins = coins_;
  out.obstacles = obstacles_;
  return out;
}

}  // namespace

// The builder lives only for this call, so its reference to the description stays valid
// throughout. A missing key, an unknown kind or an unknown pattern leaves here as an exception.
CourseOutput BuildCourse(const J& description) {
  Builder b(description);
  return b.Run();
}

}  // namespace courses
