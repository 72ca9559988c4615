#include "app/LevelMap.h"

#if TRUCK_WINDOW
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "level/RoutePath.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {

// Picture settings.
constexpr Rgba kBackground{226, 231, 222, 255};
constexpr Rgba kInk{25, 28, 32, 255};
constexpr float kMarginShare = 0.08f;     // of the drawn extent, each side
constexpr float kMinExtent = 60;          // m: the smallest area a map shows
constexpr float kFrameIgnoreExtent = 250; // m: triggers longer than this do not set the frame
constexpr float kLabelSize = 17;          // px
constexpr float kTitleSize = 26;          // px
constexpr float kRouteWidth = 5;          // px
constexpr float kTriggerOutline = 3;      // px
constexpr float kTriggerFill = 0.28f;     // opacity of a trigger's area
constexpr float kPinRadius = 7;           // px, the solid mark at a trigger's centre
constexpr float kStartArrowLength = 14;   // m, about a truck with its trailer
constexpr float kStartArrowMinPx = 28, kStartArrowMaxPx = 60;
constexpr float kScaleBarShare = 0.2f;    // of the image width, at most
constexpr float kGroundReach = 300;       // m: a ground-only picture reaches this far past the level

const Rgba kTagPalette[] = {
    {230, 25, 75, 255},  {60, 180, 75, 255},  {0, 130, 200, 255},  {245, 130, 48, 255},
    {145, 30, 180, 255}, {70, 200, 200, 255}, {240, 50, 230, 255}, {150, 110, 20, 255},
    {0, 128, 128, 255},  {128, 0, 0, 255},    {90, 90, 200, 255},  {200, 160, 0, 255},
};
const Rgba kRoutePalette[] = {{20, 70, 220, 255}, {0, 150, 110, 255}, {170, 40, 160, 255}, {210, 110, 0, 255}};

struct Footprint {
  std::vector<Vec2> points;  // world (x, z), convex, in order
  float top = 0;             // highest world y, m
};

// The convex hull of points (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// The top view of a box around `centre` with half extents `half`, in the object's space.
Footprint BoxFootprint(const Transform& t, const Vec3& centre, const Vec3& half) {
  std::vector<Vec2> pts;
  Footprint f;
  f.top = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{centre.x + ((i & 1) ? half.x : -half.x), centre.y + ((i & 2) ? half.y : -half.y),
                     centre.z + ((i & 4) ? half.z : -half.z)};
    const Vec3 w = t.TransformPoint(local);
    pts.push_back({w.x, w.z});
    f.top = std::max(f.top, w.y);
  }
  f.points = Hull(std::move(pts));
  return f;
}

bool ColliderFootprint(const Collider& c, Footprint& out) {
  const Transform& t = c.gameObject().transform();
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    out = BoxFootprint(t, c.center, b->size * 0.5f);
    return true;
  }
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
    const Vec3 w = t.TransformPoint(c.center);
    const Vec3 scale = t.lossyScale();
    const float r = s->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    out.points.clear();
    for (int i = 0; i < 32; ++i) {
      const float a = 6.2831853f * i / 32;
      out.points.push_back({w.x + r * std::cos(a), w.z + r * std::sin(a)});
    }
    out.top = w.y + r;
    return true;
  }
  if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
    std::vector<Vec2> pts;
    out.top = -1e9f;
    for (const Vec3& v : m->vertices) {
      const Vec3 w = t.TransformPoint(v);
      pts.push_back({w.x, w.z});
      out.top = std::max(out.top, w.y);
    }
    out.points = Hull(std::move(pts));
    return out.points.size() >= 3;
  }
  return false;
}

bool UnderBody(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<Rigidbody>()) return true;
  return false;
}

Rgba Darker(Rgba c, float f) {
  return {static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f),
          static_cast<std::uint8_t>(c.b * f), c.a};
}

Rgba ToRgba(const Color& c) {
  auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// A "nice" length for the scale bar: 1, 2 or 5 times a power of ten, at most `max` metres.
float NiceLength(float max) {
  float p = std::pow(10.0f, std::floor(std::log10(std::max(max, 1e-3f))));
  for (float m : {5.0f, 2.0f, 1.0f})
    if (m * p <= max) return m * p;
  return p;
}

std::string Metres(float m) {
  char buf[32];
  if (m >= 1000) std::snprintf(buf, sizeof buf, "%g km", m / 1000);
  else std::snprintf(buf, sizeof buf, "%g m", m);
  return buf;
}

// A label on a light backing, readable over roads, grass and routes alike.
void Label(MapCanvas& c, const std::string& text, Vec2 at, float size, Rgba colour) {
  const float w = c.MeasureText(text, size);
  c.FillPolygon({{at.x - 3, at.y - 1}, {at.x + w + 3, at.y - 1}, {at.x + w + 3, at.y + size * 1.25f},
                 {at.x - 3, at.y + size * 1.25f}},
                {255, 255, 255, 255}, 0.85f);
  c.Text(text, at, size, colour, false);
}

// The missions switch a leg's arrow, its triggers and checkpoints on when their step comes, so
// an inactive object still belongs to the level shown when its parent is active, or when the
// nearest active object above it is not a scene root (it sits inside the active level's
// object, as "Levels/L1/Arrow1/L1Dest" does, while "Levels/L2/..." hangs off the root "Levels").
bool WaitsInLevel(const GameObject& o) {
  const GameObject* parent = o.parent();
  if (!parent) return false;
  if (parent->activeInHierarchy()) return true;
  for (const GameObject* a = parent; a; a = a->parent())
    if (a->activeInHierarchy()) return a->parent() != nullptr;
  return false;
}

struct Scene {
  std::vector<std::pair<Footprint, Rgba>> surfaces;  // renderers and bare static colliders
  struct Trigger {
    Footprint area;
    Vec3 centre;
    std::string tag;
  };
  std::vector<Trigger> triggers;
  std::vector<const RoutePath*> legs;
  std::vector<Footprint> trailers;
  const GameObject* start = nullptr;
};

Scene Collect(Runtime& rt) {
  Scene s;
  for (Renderer* r : Renderer::AllActive()) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr || !r->gameObject().activeInHierarchy()) continue;
    Footprint f = BoxFootprint(r->transform(), mr->mesh.center, mr->mesh.HalfExtents());
    if (f.points.size() < 3) continue;
    const Rgba colour = r->sharedMaterials.empty() ? Rgba{200, 200, 200, 255} : ToRgba(r->Resolved(0).color());
    s.surfaces.push_back({std::move(f), colour});
  }
  for (Collider* c : rt.FindComponents<Collider>(true)) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    // Solid things count only when active; a trigger also while it waits for its step.
    if (!c->gameObject().activeInHierarchy() && !(c->isTrigger && WaitsInLevel(c->gameObject()))) continue;
    Footprint f;
    if (!ColliderFootprint(*c, f)) continue;
    if (c->isTrigger) {
      // A trigger riding on a body (a traffic car's yield zone) moves: it is not a place.
      if (!UnderBody(c->gameObject()))
        s.triggers.push_back({std::move(f), c->transform().TransformPoint(c->center), c->gameObject().tag()});
    } else if (!UnderBody(c->gameObject()) && !c->gameObject().GetComponent<MeshRenderer>()) {
      s.surfaces.push_back({std::move(f), {190, 190, 185, 255}});
    }
  }
  // Painter's order seen from above: lower tops first.
  std::stable_sort(s.surfaces.begin(), s.surfaces.end(),
                   [](const auto& a, const auto& b) { return a.first.top < b.first.top; });
  for (RoutePath* p : rt.FindComponents<RoutePath>(true))
    if (!p->IsDestroyed() && (p->gameObject().activeInHierarchy() || WaitsInLevel(p->gameObject())))
      s.legs.push_back(p);
  for (VehicleTrailer* t : rt.FindComponents<VehicleTrailer>(false)) {
    for (Collider* c : t->gameObject().GetComponents<Collider>()) {
      Footprint f;
      if (!c->isTrigger && ColliderFootprint(*c, f)) {
        s.trailers.push_back(std::move(f));
        break;
      }
    }
  }
  if (VehicleController* v = VehicleKit::PlayerVehicle(); v && v->gameObject().activeInHierarchy())
    s.start = &v->gameObject();
  if (!s.start)
    for (VehicleController* v : rt.FindComponents<VehicleController>(false))
      if (v->gameObject().CompareTag("Player")) {
        s.start = &v->gameObject();
        break;
      }
  return s;
}

}  // namespace

Vec2 LevelMap::ToPixel(const Vec3& w) const {
  const float cx = canvas->width() / 2.0f, cy = canvas->height() / 2.0f;
  return {cx + (w.x - centre.x) * pixelsPerMetre, cy - (w.z - centre.y) * pixelsPerMetre};
}

LevelMap DrawLevelMap(Runtime& rt, const std::string& title, int width, int height, bool groundOnly) {
  Scene s = Collect(rt);
  LevelMap map;
  map.canvas = std::make_unique<MapCanvas>(width, height, kBackground);
  MapCanvas& c = *map.canvas;

  // Frame what the level is about: triggers, routes, trailers and the start; the town or the
  // hills around them only when there is nothing else.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  auto grow = [&](float x, float z) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
  };
  for (const auto& t : s.triggers) {
    // The volumes around the whole world (out-of-bounds "fail") would frame the whole world.
    float lo = 1e9f, hi = -1e9f, lz = 1e9f, hz = -1e9f;
    for (Vec2 p : t.area.points) lo = std::min(lo, p.x), hi = std::max(hi, p.x), lz = std::min(lz, p.y), hz = std::max(hz, p.y);
    if (hi - lo > kFrameIgnoreExtent || hz - lz > kFrameIgnoreExtent) continue;
    for (Vec2 p : t.area.points) grow(p.x, p.y);
  }
  for (const RoutePath* leg : s.legs)
    for (const Vec3& p : leg->points) grow(p.x, p.z);
  for (const auto& t : s.trailers)
    for (Vec2 p : t.points) grow(p.x, p.y);
  if (s.start) grow(s.start->transform().position().x, s.start->transform().position().z);
  if (minX > maxX)
    for (const auto& [f, colour] : s.surfaces)
      for (Vec2 p : f.points) grow(p.x, p.y);
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;
  if (groundOnly) minX -= kGroundReach, maxX += kGroundReach, minZ -= kGroundReach, maxZ += kGroundReach;
  const float spanX = std::max(maxX - minX, kMinExtent), spanZ = std::max(maxZ - minZ, kMinExtent);
  map.centre = {(minX + maxX) / 2, (minZ + maxZ) / 2};
  map.pixelsPerMetre = std::min(width / (spanX * (1 + 2 * kMarginShare)), height / (spanZ * (1 + 2 * kMarginShare)));

  auto px = [&](Vec2 world) { return map.ToPixel({world.x, 0, world.y}); };
  auto pxAll = [&](const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    for (Vec2 p : pts) out.push_back(px(p));
    return out;
  };

  for (const auto& [f, colour] : s.surfaces) {
    const auto pts = pxAll(f.points);
    c.FillPolygon(pts, colour);
    c.Outline(pts, 1, Darker(colour, 0.7f));
  }
  if (groundOnly) return map;
  for (const auto& t : s.trailers) {
    const auto pts = pxAll(t.points);
    c.Outline(pts, 3, {240, 120, 0, 255});
    Vec2 right = pts[0];
    for (Vec2 p : pts) right = p.x > right.x ? p : right;
    Label(c, "trailer", {right.x + 6, right.y - kLabelSize / 2}, kLabelSize - 2, {150, 70, 0, 255});
  }

  // Route legs in leg order: the ground path, arrowheads along it, the leg number at its start.
  for (std::size_t i = 0; i < s.legs.size(); ++i) {
    const RoutePath& leg = *s.legs[i];
    const Rgba colour = kRoutePalette[i % std::size(kRoutePalette)];
    std::vector<Vec2> pts;
    for (const Vec3& p : leg.points) pts.push_back(map.ToPixel(p));
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      c.Line(pts[k], pts[k + 1], kRouteWidth, colour);
      const Vec2 d = pts[k + 1] - pts[k];
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len < 30) continue;
      const Vec2 u{d.x / len, d.y / len}, n{-u.y, u.x};
      const Vec2 m = pts[k] + d * 0.5f;
      c.FillPolygon({m + u * 9, m - u * 7 + n * 8, m - u * 7 - n * 8}, colour);
    }
    // The arrow object itself, pointing the way it shows.
    const Vec2 at = map.ToPixel(leg.transform().position());
    const Vec3 f3 = leg.transform().forward();
    Vec2 f{f3.x, -f3.z};
    const float fl = std::sqrt(f.x * f.x + f.y * f.y);
    if (fl > 1e-3f) {
      f = f * (1 / fl);
      const Vec2 n{-f.y, f.x};
      c.FillPolygon({at + f * 12, at - f * 8 + n * 9, at - f * 8 - n * 9}, Darker(colour, 0.8f));
    }
    if (!pts.empty()) {
      c.Disc(pts[0], 11, colour);
      const std::string number = std::to_string(i + 1);
      c.Text(number, {pts[0].x - c.MeasureText(number, 15) / 2, pts[0].y - 9}, 15, {255, 255, 255, 255}, false);
    }
  }

  // Trigger volumes: the area tinted, outlined and pinned at its centre, the tag beside it.
  std::map<std::string, Rgba>& legend = map.tagColours;
  for (const auto& t : s.triggers) legend[t.tag] = {};
  std::size_t next = 0;
  for (auto& [tag, colour] : legend) colour = kTagPalette[next++ % std::size(kTagPalette)];
  for (const auto& t : s.triggers) {
    const Rgba colour = legend.at(t.tag);
    const auto pts = pxAll(t.area.points);
    c.FillPolygon(pts, colour, kTriggerFill);
    c.Outline(pts, kTriggerOutline, colour);
  }
  for (const auto& t : s.triggers) {
    const Rgba colour = legend.at(t.tag);
    const Vec2 centre = map.ToPixel(t.centre);
    float right = centre.x;
    for (Vec2 p : pxAll(t.area.points)) right = std::max(right, p.x);
    c.Disc(centre, kPinRadius, colour);
    Label(c, t.tag, {right + 6, centre.y - kLabelSize / 2 - 2}, kLabelSize, Darker(colour, 0.75f));
  }

  // The start pose: an arrow along the truck's heading.
  if (s.start) {
    const Transform& t = s.start->transform();
    const Vec2 at = map.ToPixel(t.position());
    const Vec3 f3 = t.forward();
    Vec2 f{f3.x, -f3.z};
    const float fl = std::max(1e-3f, std::sqrt(f.x * f.x + f.y * f.y));
    f = f * (1 / fl);
    const Vec2 n{-f.y, f.x};
    const float len = std::clamp(kStartArrowLength * map.pixelsPerMetre, kStartArrowMinPx, kStartArrowMaxPx);
    const std::vector<Vec2> arrow{at + f * (len * 0.6f), at - f * (len * 0.4f) + n * (len * 0.35f),
                                  at - f * (len * 0.2f), at - f * (len * 0.4f) - n * (len * 0.35f)};
    c.FillPolygon(arrow, {255, 255, 255, 255});
    c.Outline(arrow, 2.5f, kInk);
    Label(c, "start", {at.x + len * 0.5f, at.y + 4}, kLabelSize, kInk);
  }

  // Title, legend and scale bar on white panels.
  c.FillPolygon({{0, 0}, {static_cast<float>(width), 0}, {static_cast<float>(width), 44}, {0, 44}},
                {255, 255, 255, 255}, 0.85f);
  c.Text(title, {14, 8}, kTitleSize, kInk, false);
  float lx = width - 14.0f;
  for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
    lx -= c.MeasureText(it->first, kLabelSize) + 30;
    c.Disc({lx + 8, 22}, 7, it->second);
    c.Text(it->first, {lx + 20, 12}, kLabelSize, kInk, false);
  }
  const float bar = NiceLength(width * kScaleBarShare / map.pixelsPerMetre);
  const float barPx = bar * map.pixelsPerMetre;
  const float bx = 24, by = height - 30.0f;
  c.FillPolygon({{bx - 10, by - 30}, {bx + barPx + 70, by - 30}, {bx + barPx + 70, by + 16}, {bx - 10, by + 16}},
                {255, 255, 255, 255}, 0.85f);
  c.Line({bx, by}, {bx + barPx, by}, 4, kInk);
  for (float x : {bx, bx + barPx / 2, bx + barPx}) c.Line({x, by - 8}, {x, by + 4}, 2, kInk);
  c.Text(Metres(bar), {bx + barPx + 8, by - 12}, kLabelSize, kInk, false);
  // North is up.
  c.Text("N", {bx, by - 30}, kLabelSize, kInk, false);
  c.FillPolygon({{bx + 20, by - 28}, {bx + 26, by - 16}, {bx + 14, by - 16}}, kInk);
  return map;
}

}  // namespace truck
#endif
