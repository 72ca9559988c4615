// The valley's ground: natural heights (river, west floor, east terrace, the spur and the rim
// hills), the driven tracks with their exact grades, pads, and the terrain carved around them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "Noise.h"
#include "Offroad.h"

namespace worldgen::offroad {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 4;            // m between track samples
constexpr double kExtent = kValleyExtent;
constexpr double kPatch = 400;         // m, one terrain patch
constexpr int kPatchSamples = (kGroundSamples - 1) / 4 + 1;  // per side of each of 4 x 4 patches
constexpr double kShoulder = 1.5;      // m beside a track edge carved flat
constexpr double kBlend = 15;          // m over which a carve returns to the natural ground
constexpr double kUnderTrack = 0.15;   // m the carved terrain lies below a track surface
constexpr double kGuard = 0.3;         // m grid vertices stay below any nearby track or pad
constexpr double kSkirt = 2.0;         // m outward and 1.2 m down: a track's embankment edge
constexpr double kShoulderFirm = 2.0;  // m of drivable collider beyond each drawn track edge
constexpr double kDeckY = 1.0;         // m, bridge deck surface
constexpr double kDeckHalfWidth = 6;   // m: room for a trailer still swinging in off a turn
constexpr double kApronHalf = 26;      // m, a junction apron reaches this far from its centre
constexpr double kApronDrop = 0.1;     // m an apron lies under the roads it joins, never level with them
constexpr double kRiverBed = -2.5;     // m
constexpr double kWater = -0.2;        // m
constexpr double kBankSlope = 0.3;     // m per m, the river's bed and banks
constexpr double kBankRun = 5;         // m from the water's edge to the highest bank top
constexpr double kBridgeHalfWidth = 10;  // m of water either side under the bridge
constexpr double kMeanderSwing = 17;   // m either side of the valley's axis
constexpr double kMeanderLength = 135; // m a full meander: a bend every four widths or so
constexpr double kMeanderDrift = 7;    // m, a slower swing so no two bends repeat
constexpr double kDriftLength = 330;   // m
constexpr double kFlatBeside = 14;     // m beyond a road, yard or bank the ground keeps its height
constexpr double kReliefRamp = 120;    // m over which the fields' swell grows to its full height
constexpr double kFieldSwell = 8;      // m, the fields' rolling height
constexpr double kHillsFrom = 70;      // m from the nearest road, yard or bank the hills begin
constexpr double kHillRise = 0.09;     // m per m further away, on average
constexpr double kSpurFlankWest = 100; // m over which the spur falls to the west
constexpr double kSpurFlankNorth = 80; // m, to the north (the village lies beyond)

double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Builds a centreline from lines and arcs; y runs linearly along each piece.
class Line {
 public:
  Line(const std::string& name, double x, double z, double y, double width = 8) {
    track_.name = name;
    track_.width = width;
    track_.points.push_back({x, y, z});
  }
  Line& To(double x, double z, double y) {
    V3 a = track_.points.back();
    double len = std::hypot(x - a.x, z - a.z);
    int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n;
      track_.points.push_back({Lerp(a.x, x, t), Lerp(a.y, y, t), Lerp(a.z, z, t)});
    }
    return *this;
  }
  // From the current point (on the circle) to angle `a1` (degrees, math angle in x-z).
  Line& Arc(double cx, double cz, double r, double a1, double y) {
    V3 a = track_.points.back();
    double a0 = std::atan2(a.z - cz, a.x - cx) * 180 / kPi;
    // keep the sweep direction the caller meant: a1 may lie beyond +-180
    while (a1 - a0 > 360) a1 -= 360;
    while (a0 - a1 > 360) a1 += 360;
    double len = std::abs(a1 - a0) * kPi / 180 * r;
    int n = std::max(2, static_cast<int>(std::ceil(len / (kStep / 2))));
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, ang = Lerp(a0, a1, t) * kPi / 180;
      track_.points.push_back({cx + r * std::cos(ang), Lerp(a.y, y, t), cz + r * std::sin(ang)});
    }
    return *this;
  }
  Track Done() { return track_; }

 private:
  Track track_;
};

// Straight at the bridge and the ford, winding between them.
double MeanderWeight(double z) {
  return Smooth((std::abs(z - kBridgeZ) - 30) / 60) * Smooth((std::abs(z - kFordZ) - 35) / 60);
}

// Smooth value noise over the ground, 0..1, `cell` metres a lattice step.
double FieldNoise(double x, double z, double cell, std::uint32_t seed) {
  const double fx = x / cell + 1000, fz = z / cell + 1000;  // positive lattice indices
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const double tx = Smooth(fx - ix), tz = Smooth(fz - iz);
  const double a = Lerp(Rand(ix, iz, seed), Rand(ix + 1, iz, seed), tx);
  const double b = Lerp(Rand(ix, iz + 1, seed), Rand(ix + 1, iz + 1, seed), tx);
  return Lerp(a, b, tz);
}

double FloorWest(double z) { return 1.9 + 0.002 * z; }
double TerraceEast(double z) { return 9 + 0.004 * z; }

// A track through corners rounded at `radius`, its height running from y0 to y1 by length.
Track RoundedTrack(const std::string& name, const std::vector<V3>& corners, double radius,
                   double y0, double y1) {
  std::vector<V3> pts = RoundCorners(corners, radius);
  std::vector<V3> dense{pts.front()};
  for (std::size_t i = 1; i < pts.size(); ++i) {
    V3 a = dense.back(), b = pts[i];
    double len = std::hypot(b.x - a.x, b.z - a.z);
    int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
    for (int k = 1; k <= n; ++k) {
      double t = double(k) / n;
      dense.push_back({Lerp(a.x, b.x, t), 0, Lerp(a.z, b.z, t)});
    }
  }
  double total = PathLength(dense), run = 0;
  for (std::size_t i = 0; i < dense.size(); ++i) {
    if (i) run += std::hypot(dense[i].x - dense[i - 1].x, dense[i].z - dense[i - 1].z);
    dense[i].y = Lerp(y0, y1, total > 0 ? run / total : 0);
  }
  Track t;
  t.name = name;
  t.points = dense;
  return t;
}

std::vector<Track> MakeTracks() {
  std::vector<Track> t;
  t.push_back(Line("ValleyRoad", -60, -700, FloorWest(-700)).To(-60, 700, FloorWest(700)).Done());
  t.push_back(Line("FarmRoad", 200, -700, TerraceEast(-700)).To(200, 700, TerraceEast(700)).Done());
  t.push_back(Line("FordRoadEast", 200, -320, TerraceEast(-320)).To(20, -320, 0).Done());
  // The ford: a wide gravel crossing whose bed lies under a hand of water.
  t.push_back(Line("Ford", 20, -320, 0, 28).To(11, -320, -0.45).To(-11, -320, -0.45).To(-20, -320, 0).Done());
  t.push_back(Line("FordRoadWest", -20, -320, 0).To(-60, -320, FloorWest(-320)).Done());
  t.push_back(Line("BridgeRoadEast", 200, 400, TerraceEast(400)).To(20, 400, kDeckY).Done());
  t.push_back(Line("BridgeRoadWest", -20, 400, kDeckY).To(-60, 400, FloorWest(400)).Done());
  t.push_back(Line("FarmLane", 200, 90, TerraceEast(90)).To(260, 90, 9.4).Done());
  t.push_back(Line("SawmillLane", 200, 330, TerraceEast(330)).To(260, 330, 10.5).Done());
  t.push_back(Line("QuarryTrack", 200, 480, TerraceEast(480)).To(400, 480, 14).Done());
  t.push_back(Line("VillageStreet", -60, 150, FloorWest(150)).To(-100, 150, 2.3).Done());
  t.push_back(Line("RoadworksTrack", -60, 520, FloorWest(520)).To(-170, 520, 4).Done());
  t.push_back(Line("LumberTrack", -60, 660, FloorWest(660)).To(-200, 660, 5).Done());
  t.push_back(Line("DepotAccess", 200, -650, TerraceEast(-650)).To(230, -650, 6.5).Done());
  t.push_back(RoundedTrack("ReserveTrack",
                           {{330, 0, -660}, {420, 0, -700}, {540, 0, -640}, {600, 0, -520},
                            {590, 0, -420}, {572, 0, -400}},
                           30, 6.5, 10));
  // The spur: approach, three climbs joined by two hairpins, up to Ridge Lodge.
  Line spur("Spur", -60, -170, FloorWest(-170), 8);
  spur.Arc(-90, -170, 30, 90, 2.41).To(-150, -140, 3.5).To(-350, -140, 23.5);
  spur.Arc(-350, -115, 25, -270, 25.9).To(-170, -90, 43.9);
  spur.Arc(-170, -65, 25, 90, 46.3).To(-300, -40, 56.7);
  Track s = spur.Done();
  s.width = 9;
  t.push_back(s);
  // The game drive through the savannah the reserve traffic circles on.
  Line loop("GameDrive", 510, -560, TerraceEast(-560), 7);
  for (int a = 10; a <= 360; a += 10) {
    double ang = a * kPi / 180, x = 460 + 50 * std::cos(ang), z = -560 + 50 * std::sin(ang);
    loop.To(x, z, TerraceEast(z));
  }
  t.push_back(loop.Done());
  return t;
}

std::vector<Pad> MakePads() {
  return {
      {"FarmYard", 260, 360, 60, 140, 9.4},       {"SawmillYard", 260, 360, 300, 360, 10.5},
      {"QuarryFloor", 400, 480, 450, 520, 14},    {"VillageSquare", -200, -100, 120, 180, 2.3},
      {"RoadworksPad", -250, -170, 490, 550, 4},  {"LumberCampPad", -300, -200, 620, 700, 5},
      {"DepotPad", 230, 330, -690, -620, 6.5},    {"ReserveCampPad", 520, 600, -400, -340, 10},
      {"RidgeLodgePad", -380, -300, -70, -10, 56.7},
      // turning places of the traffic, beside the tracks
      {"TurnValleySouth", -87, -63, -137, -113, FloorWest(-125)},
      {"TurnValleyNorth", -87, -63, 688, 712, FloorWest(700)},
      {"TurnValleyFarSouth", -87, -63, -672, -648, FloorWest(-660)},
      {"TurnValleyMid", -87, -63, 173, 197, FloorWest(185)},
      {"TurnValleyBridge", -87, -63, 328, 352, FloorWest(340)},
      {"TurnFarmMid", 203, 227, 128, 152, TerraceEast(140)},
      {"TurnFarmNorth", 203, 227, 688, 712, TerraceEast(700)},
      {"TurnFarmBridge", 203, 227, 428, 452, TerraceEast(440)},
  };
}

// ---------------------------------------------------------------- nearest-feature queries

struct Near {
  double dist = std::numeric_limits<double>::max();  // m from the centreline
  double y = 0;                                      // surface height there
  double halfWidth = 4;
  V3 dir{0, 0, 1};
};

Near NearestTrack(double x, double z) {
  Near best;
  for (const Track& t : Tracks())
    for (std::size_t i = 1; i < t.points.size(); ++i) {
      V3 a = t.points[i - 1], b = t.points[i];
      double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
      double u = len2 > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0, 1.0) : 0;
      double px = a.x + u * dx, pz = a.z + u * dz, d = std::hypot(x - px, z - pz);
      if (d < best.dist) {
        double len = std::sqrt(len2);
        best = {d, Lerp(a.y, b.y, u), t.width / 2, {dx / len, 0, dz / len}};
      }
    }
  return best;
}

double PadDistance(const Pad& p, double x, double z) {
  double dx = std::max({p.x0 - x, 0.0, x - p.x1}), dz = std::max({p.z0 - z, 0.0, z - p.z1});
  return std::hypot(dx, dz);
}

// Metres from (x, z) to the nearest road edge, yard or river bank top.
double CorridorDistance(double x, double z) {
  const Near t = NearestTrack(x, z);
  double d = t.dist - t.halfWidth;
  for (const Pad& p : Pads()) d = std::min(d, PadDistance(p, x, z));
  return std::min(d, std::abs(x - RiverX(z)) - RiverHalfWidth(z) - kBankRun);
}

// The land away from the roads: fields swelling gently, then hills rising. Nothing within
// kFlatBeside of a road, yard or bank, so every driven line keeps its ground.
double Relief(double x, double z) {
  const double d = CorridorDistance(x, z);
  if (d <= kFlatBeside) return 0;
  const double swell = kFieldSwell * (0.7 * FieldNoise(x, z, 170, 7) + 0.3 * FieldNoise(x, z, 80, 8));
  const double past = std::max(0.0, d - kHillsFrom);
  const double hills = kHillRise * past * Smooth(past / 60) * (0.4 + 1.2 * FieldNoise(x, z, 240, 9));
  return Smooth((d - kFlatBeside) / kReliefRamp) * swell + hills;
}

bool OnDeck(double x, double z) { return std::abs(x) <= 20 && std::abs(z - 400) <= kDeckHalfWidth; }

// Where a track begins or ends on another one.
const std::vector<V3>& Junctions() {
  static const std::vector<V3> list = [] {
    std::vector<V3> out;
    for (const Track& t : Tracks()) {
      if (t.name == "Ford") continue;
      for (const V3& end : {t.points.front(), t.points.back()}) {
        bool junction = false;
        for (const Track& o : Tracks()) {
          if (&o == &t || o.name == "Ford") continue;  // the ford is its own wide crossing
          for (std::size_t i = 1; i < o.points.size() && !junction; ++i) {
            V3 a = o.points[i - 1], b = o.points[i];
            double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
            double u = len2 > 0 ? std::clamp(((end.x - a.x) * dx + (end.z - a.z) * dz) / len2, 0.0, 1.0) : 0;
            junction = std::hypot(end.x - a.x - u * dx, end.z - a.z - u * dz) < 1.0;
          }
        }
        // a track ending on a yard is a junction too: trailers swing in off its corner
        for (const Pad& p : Pads())
          if (p.x1 - p.x0 > 30 && PadDistance(p, end.x, end.z) < 1.0) junction = true;
        if (junction) out.push_back(end);
      }
    }
    return out;
  }();
  return list;
}

// Natural ground carved to the tracks and pads.
double CarvedHeight(double x, double z) {
  double n = NaturalHeight(x, z);
  double weight = 0, target = n;
  Near t = NearestTrack(x, z);
  double wt = 1 - Smooth((t.dist - t.halfWidth - kShoulder) / kBlend);
  if (wt > weight) weight = wt, target = t.y - kUnderTrack;
  for (const Pad& p : Pads()) {
    double wp = 1 - Smooth((PadDistance(p, x, z) - 1) / kBlend);
    if (wp > weight) weight = wp, target = p.y - kUnderTrack;
  }
  // The river channel keeps its bed: the ford and the bridge cross it, nothing fills it.
  const bool ford = z > -336 && z < -304;
  if (std::abs(x - RiverX(z)) < RiverHalfWidth(z) + kBankRun && !ford) return n;
  return Lerp(n, target, weight);
}

// Grid vertices may not rise through a road: every cell a track's collider, a pad or a junction
// touches gets its four corners capped a little below the lowest surface point it holds, so the
// bilinear ground in that cell stays under the road. Caps reach only those cells, so the ground
// beside a road is not dug out.
class Caps {
 public:
  Caps(double cell, int samples) : cell_(cell), n_(samples), cap_(static_cast<std::size_t>(samples * samples), 1e9) {
    for (const Track& t : Tracks()) {
      // only the drivable width: ground poking through an embankment edge is harmless, and
      // capping under the edges would dig a trench beside every road
      const double w = t.width / 2 + kShoulderFirm;
      for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
        V3 a = t.points[i], b = t.points[i + 1];
        double dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz), nx = -dz / l, nz = dx / l;
        for (double u = 0; u <= 1.0001; u += 0.25)
          for (double off = -w; off <= w + 1e-6; off += 2) {
            double y = Lerp(a.y, b.y, u);
            Stamp(Lerp(a.x, b.x, u) + nx * off, Lerp(a.z, b.z, u) + nz * off, y);
          }
      }
    }
    for (const Pad& p : Pads())
      for (double x = p.x0 - 3; x <= p.x1 + 3; x += 2)
        for (double z = p.z0 - 3; z <= p.z1 + 3; z += 2) Stamp(x, z, x < p.x0 || x > p.x1 || z < p.z0 || z > p.z1 ? p.y - 1.2 : p.y);
  }
  double Cap(int ix, int iz) const { return cap_[static_cast<std::size_t>(iz * n_ + ix)]; }
  // Junction aprons, once they are known.
  void StampArea(double x0, double z0, double size, double y) {
    for (double x = x0 - size / 2; x <= x0 + size / 2; x += 2)
      for (double z = z0 - size / 2; z <= z0 + size / 2; z += 2) Stamp(x, z, y);
  }

 private:
  void Stamp(double x, double z, double y) {
    int ix = static_cast<int>(std::floor((x + kExtent) / cell_)), iz = static_cast<int>(std::floor((z + kExtent) / cell_));
    for (int cz = iz; cz <= iz + 1; ++cz)
      for (int cx = ix; cx <= ix + 1; ++cx)
        if (cx >= 0 && cz >= 0 && cx < n_ && cz < n_) {
          double& c = cap_[static_cast<std::size_t>(cz * n_ + cx)];
          c = std::min(c, y - kGuard);
        }
  }
  double cell_;
  int n_;
  std::vector<double> cap_;
};

double GridHeight(const Caps& caps, int ix, int iz, double x, double z) {
  return std::min(CarvedHeight(x, z), caps.Cap(ix, iz));
}

}  // namespace

// ---------------------------------------------------------------- public queries

const std::vector<Track>& Tracks() {
  static const std::vector<Track> t = MakeTracks();
  return t;
}
const std::vector<Pad>& Pads() {
  static const std::vector<Pad> p = MakePads();
  return p;
}

double RiverX(double z) {
  return MeanderWeight(z) * (kMeanderSwing * std::sin(2 * kPi * z / kMeanderLength + 0.8) +
                             kMeanderDrift * std::sin(2 * kPi * z / kDriftLength + 2.2));
}

double RiverHalfWidth(double z) {
  const double ford = 1 - Smooth((std::abs(z - kFordZ) - 14) / 30);
  const double bridge = 1 - Smooth((std::abs(z - kBridgeZ) - 15) / 40);
  const double w = 8 + 1.8 * std::sin(z / 83 + 1.3);
  return Lerp(Lerp(w, kBridgeHalfWidth, bridge), kFordHalfWidth, ford);
}

double NaturalHeight(double x, double z) {
  const double off = x - RiverX(z), dr = std::abs(off), hw = RiverHalfWidth(z);
  const double floor = FloorWest(z), bankY = std::min(floor, 0.5 + 0.7 * FieldNoise(0, z, 60, 5));
  const double top = hw + (bankY - kWater) / kBankSlope;
  // One straight slope through the water's edge, from the bed to the bank top: the ground's
  // cells are wider than the banks, and a straight slope keeps the drawn shore where it is meant.
  double h;
  if (dr <= top) {
    h = std::clamp(kWater + kBankSlope * (dr - hw), kRiverBed, bankY);
  } else if (off < 0) {
    h = Lerp(bankY, floor, Smooth((dr - top) / 25));
    if (x < -250) h += 0.13 * (-250 - x) * Smooth((-250 - x) / 60);
  } else {
    const double terrace = TerraceEast(z);
    h = Lerp(bankY, terrace, Smooth((dr - top) / 100));
    if (x > 560) h += 0.13 * (x - 560) * Smooth((x - 560) / 60);
  }
  // Rim hills at the valley's ends, gentle swells away from the river, then the fields and
  // hills that rise away from every road.
  const double az = std::abs(z), beyond = Smooth((dr - top) / 10);
  if (az > 700) h += beyond * 0.12 * (az - 700) * Smooth((az - 700) / 60);
  h += beyond * 0.8 * std::sin(x * 0.021) * std::cos(z * 0.017) * Smooth((dr - top - 10) / 40);
  h += Relief(x, z);

  // The spur: heights between the three climbs, blended into the floor around it.
  auto a = [](double px) { return 3.5 + 0.1 * (-150 - px); };
  auto b = [](double px) { return 25.9 + 0.1 * (px + 350); };
  auto c = [](double px) { return std::min(46.3 + 0.08 * (-170 - px), 56.7 + 0.02 * (-300 - px)); };
  double s;
  if (z <= -140) s = a(x);
  else if (z <= -90) s = Lerp(a(x), b(x), (z + 140) / 50);
  else if (z <= -40) s = Lerp(b(x), c(x), (z + 90) / 50);
  else s = c(x) + 0.05 * (z + 40);
  // Its flanks: short to the east, where the valley road runs by, long and uneven to the west
  // and north, where the valley floor is free.
  const double ox = std::max({-400 - x, x + 130, 0.0}), oz = std::max({-165 - z, z - 10, 0.0});
  const double sx = x < -265 ? kSpurFlankWest : 30, sz = z < -77 ? 60 : kSpurFlankNorth;
  const double d = std::hypot(ox / sx, oz / sz);
  const double out = d + 0.3 * (FieldNoise(x, z, 45, 11) - 0.5) * Smooth(4 * d) * Smooth((-150 - x) / 60);
  return Lerp(h, std::max(h, s), 1 - Smooth(out));
}

double GroundAt(double x, double z) {
  if (OnDeck(x, z)) return kDeckY;
  Near t = NearestTrack(x, z);
  double g = std::numeric_limits<double>::lowest();
  if (t.dist <= t.halfWidth) g = t.y;
  for (const Pad& p : Pads())
    if (x >= p.x0 && x <= p.x1 && z >= p.z0 && z <= p.z1) g = std::max(g, p.y);
  if (g > std::numeric_limits<double>::lowest()) return g;
  return CarvedHeight(x, z);
}

V3 TrackHeadingAt(double x, double z) { return NearestTrack(x, z).dir; }

std::vector<V3> RoundedPath(const std::vector<V3>& c, double radius) {
  constexpr double kMaxGap = 20;  // m: a follower steering at the next point holds its lane
  std::vector<V3> rounded = RoundCorners(c, radius), out{rounded.front()};
  for (std::size_t i = 1; i < rounded.size(); ++i) {
    V3 a = rounded[i - 1], b = rounded[i];
    int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.z - a.z) / kMaxGap)));
    for (int k = 1; k <= n; ++k) out.push_back({Lerp(a.x, b.x, double(k) / n), 0, Lerp(a.z, b.z, double(k) / n)});
  }
  for (V3& p : out) p.y = R(GroundAt(p.x, p.z));
  for (V3& p : out) p.x = R(p.x), p.z = R(p.z);
  return out;
}

std::vector<V3> RoundCorners(const std::vector<V3>& c, double radius) {
  std::vector<V3> out{c.front()};
  for (std::size_t i = 1; i + 1 < c.size(); ++i) {
    V3 p = c[i], a = c[i - 1], b = c[i + 1];
    double ax = a.x - p.x, az = a.z - p.z, bx = b.x - p.x, bz = b.z - p.z;
    double la = std::hypot(ax, az), lb = std::hypot(bx, bz);
    ax /= la, az /= la, bx /= lb, bz /= lb;
    double cosang = std::clamp(ax * bx + az * bz, -1.0, 1.0), ang = std::acos(cosang);
    double turn = kPi - ang;  // how far the heading turns here
    if (turn < 0.02) {
      out.push_back(p);
      continue;
    }
    double own = c[i].y > 0 ? c[i].y : radius;
    double t = std::min({own * std::tan(turn / 2), la / 2, lb / 2});
    double r = t / std::tan(turn / 2);
    V3 s{p.x + ax * t, 0, p.z + az * t}, e{p.x + bx * t, 0, p.z + bz * t};
    // centre along the bisector
    double mx = ax + bx, mz = az + bz, ml = std::hypot(mx, mz);
    double dc = r / std::sin(ang / 2);
    double cx = p.x + mx / ml * dc, cz = p.z + mz / ml * dc;
    double a0 = std::atan2(s.z - cz, s.x - cx), a1 = std::atan2(e.z - cz, e.x - cx);
    double sweep = a1 - a0;
    while (sweep > kPi) sweep -= 2 * kPi;
    while (sweep < -kPi) sweep += 2 * kPi;
    int n = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) * r / 5)));
    for (int k = 0; k <= n; ++k) {
      double q = a0 + sweep * k / n;
      out.push_back({cx + r * std::cos(q), 0, cz + r * std::sin(q)});
    }
  }
  out.push_back(c.back());
  return out;
}

double Yaw(double dx, double dz) { return std::atan2(dx, dz) * 180 / kPi; }

Node Beam(const std::string& name, V3 a, V3 b, double width, double height,
          const std::string& material, bool collider) {
  double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z, flat = std::hypot(dx, dz);
  double len = std::sqrt(flat * flat + dy * dy);
  Node n(name);
  n.Pos({(a.x + b.x) / 2, (a.y + b.y) / 2 + height / 2, (a.z + b.z) / 2});
  n.Rot({-std::atan2(dy, flat) * 180 / kPi, Yaw(dx, dz), 0});
  V3 size{width, height, len};
  if (collider) n.Comp("BoxCollider", {{"size", Arr(size)}});
  n.Comp("MeshRenderer", Renderer("box", size, material));
  return n;
}

Node Block(const std::string& name, double x, double z, V3 size, const std::string& material,
           double yaw, bool collider) {
  Node n = Piece(name, "box", {x, GroundAt(x, z) + size.y / 2, z}, size, material, collider);
  if (yaw != 0) n.Yaw(yaw);
  return n;
}

// ---------------------------------------------------------------- scene nodes

const std::vector<double>& GroundGrid() {
  static const std::vector<double> grid = [] {
    const int m = kGroundSamples;
    Caps caps(kGroundCell, m);
    for (const V3& j : Junctions()) caps.StampArea(j.x, j.z, 2 * (kApronHalf - 4), j.y - kApronDrop);
    std::vector<double> g(static_cast<std::size_t>(m * m));
    for (int iz = 0; iz < m; ++iz)
      for (int ix = 0; ix < m; ++ix) {
        const double x = -kExtent + ix * kGroundCell, z = -kExtent + iz * kGroundCell;
        g[static_cast<std::size_t>(iz * m + ix)] = R(GridHeight(caps, ix, iz, x, z));
      }
    return g;
  }();
  return grid;
}

double OpenGroundDistance(double x, double z) { return CorridorDistance(x, z); }

Node TerrainNode() {
  Node terrain("Terrain");
  const int n = kPatchSamples, m = kGroundSamples;
  const double cell = kGroundCell;
  // One height field for the whole valley: the drawn patches and the collider both read it, so
  // a wheel off the roads rests on the ground it is drawn on.
  const std::vector<double>& grid = GroundGrid();
  auto at = [&](int ix, int iz) { return grid[static_cast<std::size_t>(iz * m + ix)]; };
  for (int pz = 0; pz < 4; ++pz)
    for (int px = 0; px < 4; ++px) {
      double cx = -kExtent + kPatch * (px + 0.5), cz = -kExtent + kPatch * (pz + 0.5);
      J heights = J::array();
      for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) heights.push_back(at(px * (n - 1) + ix, pz * (n - 1) + iz));
      J mesh = J::object();
      mesh["shape"] = "terrain";
      mesh["size"] = Arr({kPatch, 1, kPatch});
      mesh["resolution"] = J::array({n, n});
      mesh["heights"] = std::move(heights);
      J r = J::object();
      r["mesh"] = std::move(mesh);
      r["materials"] = J::array({Mat("OffroadGrass")});
      Node patch("Patch" + std::to_string(pz) + std::to_string(px));
      patch.Pos({cx, 0, cz}).Comp("MeshRenderer", std::move(r));
      terrain.Child(std::move(patch));
    }
  J verts = J::array(), tris = J::array();
  for (int iz = 0; iz < m; ++iz)
    for (int ix = 0; ix < m; ++ix) verts.push_back(Arr({-kExtent + ix * cell, at(ix, iz), -kExtent + iz * cell}));
  for (int iz = 0; iz + 1 < m; ++iz)
    for (int ix = 0; ix + 1 < m; ++ix) {
      int a = iz * m + ix, b = a + 1, d = a + m, e = d + 1;
      for (int i : {a, d, b, b, d, e}) tris.push_back(i);
    }
  Node ground("Ground");
  ground.Comp("MeshCollider", {{"vertices", std::move(verts)}, {"triangles", std::move(tris)}, {"friction", 0.9}});
  terrain.Child(std::move(ground));
  return terrain;
}

namespace {
// A track material repeating its texture `tiles` times along a piece.
const std::string& TrackMaterial(const std::string& name, bool gravel, int tiles) {
  static std::map<std::string, bool> defined;
  if (!defined[name]) {
    defined[name] = true;
    J m = J::object();
    m["shader"] = "Standard";
    m["color"] = Col(1, 1, 1);
    m["textures"] = J::array({J{{"name", "_MainTex"}, {"value", gravel ? "offroad_gravel" : "offroad_track"},
                                {"scale", Arr({gravel ? 3.0 : 1.0, double(tiles)})}}});
    DefineMaterial(name, m);
  }
  return name;
}

// One track's collider: the surface with its embankment edges, four vertices per station.
struct Strip {
  std::vector<V3> v;
  std::vector<double> uv;
  std::vector<int> tri;
};
Strip TrackStrip(const Track& t) {
  Strip s;
  double run = 0;
  const std::size_t n = t.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    V3 p = t.points[i];
    V3 a = t.points[i ? i - 1 : 0], b = t.points[i + 1 < n ? i + 1 : n - 1];
    double dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz);
    double nx = -dz / l, nz = dx / l;  // left of the heading
    if (i) run += std::hypot(p.x - t.points[i - 1].x, p.z - t.points[i - 1].z);
    // A firm shoulder either side of the drawn width, then the embankment.
    double hw = t.width / 2 + kShoulderFirm, v0 = run / 8;
    for (auto [off, drop, u] : {std::tuple{hw + kSkirt, 1.2, -0.25}, {hw, 0.0, 0.0}, {-hw, 0.0, 1.0},
                                {-hw - kSkirt, 1.2, 1.25}}) {
      s.v.push_back({R(p.x + nx * off), R(p.y - drop), R(p.z + nz * off)});
      s.uv.push_back(u);
      s.uv.push_back(v0);
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < 3; ++k) {
      int a = static_cast<int>(i * 4 + k), b = a + 1, c = a + 4, d = a + 5;
      for (int q : {a, d, b, a, c, d}) s.tri.push_back(q);
    }
  return s;
}

// The drawn surface: one plane per straight piece of constant heading and grade (an arc is a
// run of short pieces), lying a hand above the collider so the two never fight.
Node Surface(const Track& t) {
  constexpr double kLift = 0.03;      // m above the collider surface
  constexpr double kTile = 8;         // m of track per texture repeat
  Node surface("Surface");
  const auto& p = t.points;
  std::size_t i = 0;
  int k = 0;
  while (i + 1 < p.size()) {
    auto yawOf = [&](std::size_t a) { return std::atan2(p[a + 1].x - p[a].x, p[a + 1].z - p[a].z); };
    auto gradeOf = [&](std::size_t a) {
      return (p[a + 1].y - p[a].y) / std::hypot(p[a + 1].x - p[a].x, p[a + 1].z - p[a].z);
    };
    std::size_t j = i + 1;
    while (j + 1 < p.size() && std::abs(yawOf(j) - yawOf(i)) < 0.005 && std::abs(gradeOf(j) - gradeOf(i)) < 0.0005) ++j;
    V3 a = p[i], b = p[j];
    double flat = std::hypot(b.x - a.x, b.z - a.z), dy = b.y - a.y, len = std::sqrt(flat * flat + dy * dy);
    bool arc = j - i == 1 && len < 3 * kStep;
    double drawn = len + (arc ? 0.8 : 0.0);  // short arc pieces overlap to close their gaps
    int tiles = std::max(1, static_cast<int>(std::lround(drawn / kTile)));
    std::string mat = std::string(t.name == "Ford" ? "OffroadGravelTiles" : "OffroadTrackTiles") + std::to_string(tiles);
    Node piece("S" + std::to_string(k++));
    piece.Pos({(a.x + b.x) / 2, (a.y + b.y) / 2 + kLift, (a.z + b.z) / 2})
        .Rot({-std::atan2(dy, flat) * 180 / kPi, std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi, 0})
        .Comp("MeshRenderer", Renderer("plane", {t.width, 1, drawn}, TrackMaterial(mat, t.name == "Ford", tiles)));
    surface.Child(std::move(piece));
    i = j;
  }
  return surface;
}

}  // namespace

Node TracksNode() {
  Node tracks("Tracks");
  for (const Track& t : Tracks()) {
    Strip s = TrackStrip(t);
    J verts = J::array(), tris = J::array();
    for (const V3& p : s.v) verts.push_back(Arr(p));
    for (int q : s.tri) tris.push_back(q);
    Node node(t.name);
    node.Comp("MeshCollider", {{"vertices", std::move(verts)}, {"triangles", std::move(tris)}, {"friction", 1.0}});
    node.Child(Surface(t));
    tracks.Child(std::move(node));
  }
  // Pads: a flat top with a sloped edge all round, so a wheel that leaves one rolls down
  // rather than dropping off a step.
  for (const Pad& p : Pads()) {
    V3 size{p.x1 - p.x0, 1, p.z1 - p.z0};
    Node pad = Piece(p.name, "box", {(p.x0 + p.x1) / 2, p.y - 0.5, (p.z0 + p.z1) / 2}, size, "OffroadGravel");
    J verts = J::array();
    const double hx = size.x / 2, hz = size.z / 2, e = kSkirt + 1;
    for (auto [ox, oz, dy] : {std::tuple{-hx, -hz, 0.5}, {hx, -hz, 0.5}, {hx, hz, 0.5}, {-hx, hz, 0.5},
                              {-hx - e, -hz - e, -0.7}, {hx + e, -hz - e, -0.7}, {hx + e, hz + e, -0.7},
                              {-hx - e, hz + e, -0.7}})
      verts.push_back(Arr({ox, dy, oz}));
    J tris = J::array({0, 2, 1, 0, 3, 2});
    for (int i = 0; i < 4; ++i) {
      int a = i, b = (i + 1) % 4, c = a + 4, d = b + 4;
      for (int q : {a, b, d, a, d, c}) tris.push_back(q);
    }
    pad.Comp("MeshCollider", {{"vertices", verts}, {"triangles", tris}, {"friction", 1.0}});
    tracks.Child(std::move(pad));
  }
  // Junctions: an apron where a track meets another, so trucks and trailers cutting the corner
  // stay on a surface at road height; its outer ring slopes down like an embankment.
  Node aprons("Junctions");
  int jn = 0;
  for (const V3& end : Junctions()) {
    constexpr int kN = 14;          // vertices per side: flat 44 m across, then the rim
    constexpr double kCell = 4;     // m between them
    J verts = J::array(), tris = J::array();
    for (int iz = 0; iz < kN; ++iz)
      for (int ix = 0; ix < kN; ++ix) {
        double x = end.x + (ix - (kN - 1) / 2.0) * kCell, z = end.z + (iz - (kN - 1) / 2.0) * kCell;
        bool rim = ix == 0 || iz == 0 || ix == kN - 1 || iz == kN - 1;
        double y = NearestTrack(x, z).y - (rim ? 1.2 : kApronDrop);
        verts.push_back(Arr({x, y, z}));
      }
    for (int iz = 0; iz + 1 < kN; ++iz)
      for (int ix = 0; ix + 1 < kN; ++ix) {
        int a = iz * kN + ix, b = a + 1, c = a + kN, d = c + 1;
        for (int q : {a, c, d, a, d, b}) tris.push_back(q);
      }
    Node apron("Junction" + std::to_string(jn++));
    apron.Comp("MeshCollider", {{"vertices", verts}, {"triangles", tris}, {"friction", 1.0}});
    // drawn as a gravel square at road height under the track surfaces
    apron.Child(Piece("Surface", "plane", {end.x, end.y - kApronDrop + 0.005, end.z}, {(kN - 3) * kCell, 1, (kN - 3) * kCell},
                      "OffroadGravel"));
    aprons.Child(std::move(apron));
  }
  tracks.Child(std::move(aprons));
  // Guard rails on the downhill edge of each climb and round the outside of each hairpin.
  const Track* spur = nullptr;
  for (const Track& t : Tracks())
    if (t.name == "Spur") spur = &t;
  Node rails("SpurRails");
  int k = 0;
  for (std::size_t i = 12; i + 2 < spur->points.size(); i += 2) {
    V3 a = spur->points[i], b = spur->points[i + 2];
    double dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz);
    // the downhill side: climbs A and C run west with the valley to their left (south / north
    // alternate), so test which side of the track the ground falls away on
    double nx = -dz / l, nz = dx / l, side = 5.2;
    double left = NaturalHeight((a.x + b.x) / 2 + nx * 12, (a.z + b.z) / 2 + nz * 12);
    double right = NaturalHeight((a.x + b.x) / 2 - nx * 12, (a.z + b.z) / 2 - nz * 12);
    double s = left < right ? side : -side;
    V3 ra{a.x + nx * s, a.y, a.z + nz * s}, rb{b.x + nx * s, b.y, b.z + nz * s};
    rails.Child(Beam("Rail" + std::to_string(k++), ra, rb, 0.3, 1.0, "OffroadRail", true));
  }
  tracks.Child(std::move(rails));
  return tracks;
}

Node RiverNode() {
  Node river("River");
  Node water("Water");
  water.json()["model"] = kRiverModel;
  water.Pos({0, kWater, 0});
  for (int k = 0; k < kRiverPieces; ++k) {
    Node surface(RiverPiece(k));
    // The water's shadow would only fall on the river bed under it.
    surface.Comp("MeshRenderer", {{"materials", J::array({Mat("OffroadWater")})}, {"castShadows", false}});
    water.Child(std::move(surface));
  }
  river.Child(std::move(water));
  // The bridge: deck, rails and two piers in the channel.
  Node bridge("Bridge");
  bridge.Child(Piece("Deck", "box", {0, kDeckY - 0.3, 400}, {44, 0.6, 2 * kDeckHalfWidth}, "OffroadPlanks", true));
  bridge.Child(Piece("RailNorth", "box", {0, kDeckY + 0.55, 400 + kDeckHalfWidth + 0.15}, {44, 1.1, 0.3}, "OffroadRail", true));
  bridge.Child(Piece("RailSouth", "box", {0, kDeckY + 0.55, 400 - kDeckHalfWidth - 0.15}, {44, 1.1, 0.3}, "OffroadRail", true));
  bridge.Child(Piece("PierWest", "box", {-8, (kRiverBed + kDeckY - 0.6) / 2, 400},
                     {1.5, kDeckY - 0.6 - kRiverBed, 2 * kDeckHalfWidth - 1}, "OffroadRock"));
  bridge.Child(Piece("PierEast", "box", {8, (kRiverBed + kDeckY - 0.6) / 2, 400},
                     {1.5, kDeckY - 0.6 - kRiverBed, 2 * kDeckHalfWidth - 1}, "OffroadRock"));
  // Approach rails: 16 m of guard either side of each bridge end, so a trailer still swinging in
  // off the valley road's corner cannot drop into the channel beside the abutment.
  for (int side : {-1, 1})
    for (double zr : {400 - kDeckHalfWidth - 0.15, 400 + kDeckHalfWidth + 0.15}) {
      double x0 = side * 22, x1 = side * 38;
      V3 a{x0, GroundAt(x0, 400), zr}, b{x1, GroundAt(x1, 400), zr};
      bridge.Child(Beam(std::string(side < 0 ? "ApproachWest" : "ApproachEast") + (zr < 400 ? "South" : "North"), a, b,
                        0.3, 1.1, "OffroadRail", true));
    }
  river.Child(std::move(bridge));
  // Stepping stones at the ford edges, so the crossing reads from the cab.
  for (int i = 0; i < 6; ++i) {
    double x = -12.5 + i * 5;
    river.Child(Piece("FordStoneN" + std::to_string(i), "sphere", {x, -0.35, -305}, {1.2, 0.8, 1.2}, "OffroadRock"));
    river.Child(Piece("FordStoneS" + std::to_string(i), "sphere", {x, -0.35, -335}, {1.2, 0.8, 1.2}, "OffroadRock"));
  }
  return river;
}

}  // namespace worldgen::offroad
