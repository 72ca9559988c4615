/*
 * Draw settles the map's square, has Prepare build or reuse the level texture, and then sends two
 * batches of triangles through Flush: the textured ground, then the flat-coloured route, markers
 * and vehicles from Shapes. Positions pass from world metres to level-map pixels with
 * LevelMap::ToPixel, and from there to screen pixels (y down) with MinimapView. Both batches are
 * gathered in `vertices_`, which Flush empties. Shapes and Flush read `ground_`, so Prepare must
 * have succeeded first.
 */
#include "render/Minimap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "app/LevelMap.h"
#include "level/PlayScenePaths.h"
#include "level/RoutePath.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/VehicleKit.h"
#include "render/Shader.h"
#include "runtime/Runtime.h"

namespace truck::render {
namespace {

// Look settings.
constexpr float kSmallShare = 0.13f;     // of the screen's shorter side: the small map's diameter is twice this
// Takes over when the shorter side is under about 308 px (40 / 0.13).
constexpr float kSmallMinRadius = 40;    // px
constexpr float kLargeShare = 0.42f;     // of the shorter side, the large map's radius
constexpr float kMargin = 0.025f;        // of the shorter side, between the map and the screen's edge
constexpr float kSmallAcross = 130;      // m of the level across the small map
constexpr float kLargeAcross = 520;      // m across the large map
constexpr float kLabelShare = 1 / 6.0f;  // of the screen: larger pictures are backdrops, not labels
constexpr float kTrailerMinHalfWidth = 2.5f;  // px
// The fragment shader draws the rim with its own literal 3.0, so the two must change together.
constexpr float kRing = 3;               // px, the dark rim
constexpr int kGroundSide = 2048;        // px, the level picture's texture
constexpr float kRouteWidth = 2.5f;      // m on the ground, at least 3 px
constexpr float kTruckLength = 9;        // m, the arrow marking the truck, at least 14 px
constexpr Color kRoute{0.1f, 0.35f, 0.95f, 1};
constexpr Color kTarget{0.95f, 0.3f, 0.1f, 1};
constexpr Color kTrailer{0.95f, 0.55f, 0.05f, 1};
constexpr Color kInk{0.08f, 0.09f, 0.1f, 1};

// Takes positions in screen pixels and flips y for clip space: pixel (0, 0) becomes (-1, 1), the
// top left corner.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vPx;
out vec4 vColor;
void main() {
  vPx = aPos;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// Both passes clip to the circle; the ground pass looks the level picture up under each pixel.
const char* kFs = R"(#version 330 core
in vec2 vPx;
in vec4 vColor;
uniform bool uTextured;
uniform vec2 uCentre;
uniform float uRadius;
uniform vec2 uTruck;
uniform float uScale;
uniform float uTurn;
uniform vec2 uMapSize;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec2 d = vPx - uCentre;
  float r = length(d);
  if (r > uRadius) discard;
  if (!uTextured) { fragColor = vColor; return; }
  if (r > uRadius - 3.0) { fragColor = vec4(0.08, 0.09, 0.1, 0.9); return; }
  float c = cos(uTurn), s = sin(uTurn);
  vec2 m = uTruck + vec2(d.x * c - d.y * s, d.x * s + d.y * c) / uScale;
  // The map tool's pale picture, deepened so roads stand apart from the blocks on a small map.
  vec2 uv = m / uMapSize;
  vec3 ground = uv == clamp(uv, 0.0, 1.0) ? texture(uTex, uv).rgb : vec3(0.886, 0.906, 0.871);
  fragColor = vec4(pow(ground, vec3(2.4)), 0.92);
}
)";

// Clockwise on screen (y down) by `a` radians.
Vec2 Turned(Vec2 v, float a) {
  // With y down this is the usual rotation matrix, yet it turns clockwise: up (0, -1) by 90
  // degrees becomes right (1, 0).
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Overlaps(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Matches exactly, including case; other text gives nullopt, so the caller decides on a default.
// The names are those ToString returns.
std::optional<MinimapMode> ParseMinimapMode(std::string_view t) {
  if (t == "heading-up") return MinimapMode::HeadingUp;
  if (t == "north-up") return MinimapMode::NorthUp;
  if (t == "off") return MinimapMode::Off;
  return std::nullopt;
}

const char* ToString(MinimapMode m) {
  switch (m) {
    case MinimapMode::HeadingUp: return "heading-up";
    case MinimapMode::NorthUp: return "north-up";
    case MinimapMode::Off: return "off";
  }
  return "heading-up";
}

// Takes the offset from the truck, turns it back by `turn` and scales it, so the truck lands on
// the centre. Heading east, `turn` is 90 degrees, and a point 10 map pixels east, (10, 0), comes
// out at (0, -10) times the scale: straight ahead is up.
Vec2 MinimapView::ToScreen(Vec2 m) const { return centre + Turned(m - truck, -turn) * scale; }
// The inverse of ToScreen; the scale must not be zero. The fragment shader repeats this formula to
// find the ground under a pixel, so a change here belongs there too, or markers drift off the
// picture.
Vec2 MinimapView::ToMap(Vec2 s) const { return truck + Turned(s - centre, turn) * (1 / scale); }

MinimapView MakeMinimapView(const Rect& circle, Vec2 truckMapPixel, const Vec3& forward, float mapPixelsPerMetre,
                            float across, MinimapMode mode) {
  MinimapView v;
  v.centre = {circle.x + circle.w / 2, circle.y + circle.h / 2};
  v.radius = std::min(circle.w, circle.h) / 2;
  v.truck = truckMapPixel;
  // Screen pixels of the diameter over map pixels in `across` metres: a radius of 100 px, 130 m
  // and 2 map pixels a metre give 200 / 260, about 0.77.
  v.scale = 2 * v.radius / (across * mapPixelsPerMetre);
  // The clockwise angle from north to the heading, seen from above (+x east, +z north).
  if (mode == MinimapMode::HeadingUp && (forward.x != 0 || forward.z != 0)) v.turn = std::atan2(forward.x, forward.z);
  return v;
}

// The banners seed the controls list. Interactive elements join it whatever their size or colour,
// while other elements count as labels if they are small enough and have a visible colour or some
// text.
MinimapObstacles FindMinimapObstacles(const std::vector<UiElement>& ui, const std::vector<Rect>& banners, int width,
                                      int height) {
  MinimapObstacles o{banners, {}};
  const float screen = static_cast<float>(width) * height;
  for (const UiElement& e : ui) {
    using K = UiElement::Kind;
    if (e.kind == K::Button || e.kind == K::Toggle || e.kind == K::Slider || e.kind == K::InputField)
      o.controls.push_back(e.rect);
    else if (e.rect.w * e.rect.h < screen * kLabelShare && (e.color.a > 0 || !e.text.empty()))
      o.labels.push_back(e.rect);
  }
  return o;
}

// Tries squares on a grid with steps of an eighth of the side. At 1280 x 720 the side is 187.2 px
// and the margin 18, so the first spot is at (1074.8, 18) and the next one 23.4 px to its left.
Rect MinimapRect(int width, int height, const MinimapObstacles& keepClear) {
  const float shorter = static_cast<float>(std::min(width, height));
  const float side = 2 * std::max(kSmallMinRadius, shorter * kSmallShare);
  const float m = shorter * kMargin;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  auto clear = [](const Rect& spot, const std::vector<Rect>& rects) {
    return std::none_of(rects.begin(), rects.end(), [&](const Rect& r) { return Overlaps(spot, r); });
  };
  // Row by row from the top (the pedals and the wheel sit low), each from the right.
  std::vector<Rect> spots;
  for (float y = m; y + side <= h - m; y += side / 8)
    for (float x = w - m - side; x >= m; x -= side / 8) spots.push_back({x, y, side, side});
  // The first pass wants a spot clear of labels as well; the second scans the same spots again and
  // gives up on labels, not on controls.
  for (bool labels : {true, false})
    for (const Rect& spot : spots)
      if (clear(spot, keepClear.controls) && (!labels || clear(spot, keepClear.labels))) return spot;
  // Zero width means no room, which Draw and Contains test for.
  return {};
}

// Centred on the screen without regard to obstacles: at 1280 x 720 the radius is 302.4 px.
Rect LargeMapRect(int width, int height) {
  const float r = std::min(width, height) * kLargeShare;
  return {width / 2.0f - r, height / 2.0f - r, 2 * r, 2 * r};
}

// The level picture of the scene drawn, and the projection it was drawn with.
struct Minimap::Ground {
  std::string scene;
  // Compared with the current vehicle and not dereferenced, so it does no harm once that vehicle
  // is gone.
  const void* truck = nullptr;
  LevelMap map;
  // Not released by this struct; whoever drops a Ground must delete the texture first, as Prepare
  // and the destructor do.
  GLuint texture = 0;
};

Minimap::Minimap() {
  program_ = BuildProgram(kVs, kFs, "minimap");
  u_.screen = gl::GetUniformLocation(program_, "uScreen");
  u_.textured = gl::GetUniformLocation(program_, "uTextured");
  u_.centre = gl::GetUniformLocation(program_, "uCentre");
  u_.radius = gl::GetUniformLocation(program_, "uRadius");
  u_.truck = gl::GetUniformLocation(program_, "uTruck");
  u_.scale = gl::GetUniformLocation(program_, "uScale");
  u_.turn = gl::GetUniformLocation(program_, "uTurn");
  u_.mapSize = gl::GetUniformLocation(program_, "uMapSize");
  u_.tex = gl::GetUniformLocation(program_, "uTex");
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindVertexArray(vao_);
  // Must be bound before the attribute pointers are set, since the vertex array records the buffer
  // bound at that moment.
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Six floats a vertex, x, y, r, g, b, a, in the order Triangle writes them; Flush divides by the
  // same six.
  const GLsizei stride = 6 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  gl::BindVertexArray(0);
}

// Needs the OpenGL context still current, as the deletes go straight to it.
Minimap::~Minimap() {
  if (ground_ && ground_->texture) gl::DeleteTextures(1, &ground_->texture);
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteProgram(program_);
}

// Tests the circle, not its square, so presses in the corners miss. Squared distances are
// compared, which saves a root.
bool Minimap::Contains(float x, float y) const {
  if (shown_.w <= 0) return false;
  const float dx = x - (shown_.x + shown_.w / 2), dy = y - (shown_.y + shown_.h / 2);
  return dx * dx + dy * dy <= shown_.w * shown_.w / 4;
}

// The ground picture once per level (a new scene or a new truck in it).
bool Minimap::Prepare(Runtime& rt) {
  const void* truck = VehicleKit::PlayerVehicle();
  // Scene name and truck together are the cache key; a change in either rebuilds the picture.
  if (ground_ && ground_->scene == rt.activeSceneName() && ground_->truck == truck) return ground_->texture != 0;
  if (ground_ && ground_->texture) gl::DeleteTextures(1, &ground_->texture);
  ground_ = std::make_unique<Ground>();
  ground_->scene = rt.activeSceneName();
  ground_->truck = truck;
  const auto started = std::chrono::steady_clock::now();
  ground_->map = DrawLevelMap(rt, "", kGroundSide, kGroundSide, true);
  const MapCanvas& c = *ground_->map.canvas;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(c.width()) * c.height() * 4);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const Rgba p = c.At(x, y);
      unsigned char* d = &rgba[(static_cast<std::size_t>(y) * c.width() + x) * 4];
      d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = 255;
    }
  gl::GenTextures(1, &ground_->texture);
  gl::BindTexture(GL_TEXTURE_2D, ground_->texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The canvas's top row goes in first and so lies at v = 0, which lets the shader divide map
  // pixels by the map size without flipping y.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width(), c.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The minifying filter below reads mipmaps; without them the texture would be incomplete and not
  // sample properly.
  gl::GenerateMipmap(GL_TEXTURE_2D);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  Log::Info("[Minimap] level picture " + std::to_string(c.width()) + "x" + std::to_string(c.height()) + " in " +
            std::to_string(ms.count()) + " ms");
  return true;
}

void Minimap::Draw(Runtime& rt, int width, int height, const MinimapObstacles& keepClear) {
  // Cleared before the early returns, so that Contains rejects presses in a frame that draws no
  // map.
  shown_ = {};
  if (mode_ == MinimapMode::Off) return;
  VehicleController* truck = VehicleKit::PlayerVehicle();
  const GameObject* controls = rt.FindAny(playscene::kControls);
  if (!truck || !truck->gameObject().activeInHierarchy() || !controls || !controls->activeInHierarchy()) return;
  // Compares with the size stored by the previous call, so `width_` and `height_` may be updated
  // only after this.
  const bool moved = width != width_ || height != height_ ||
                     std::any_of(keepClear.controls.begin(), keepClear.controls.end(),
                                 [&](const Rect& r) { return Overlaps(placed_, r); });
  // Also runs while the large map shows, so the small one has a valid place to return to. An empty
  // place is searched for again at the next call.
  if (moved || placed_.w <= 0) placed_ = MinimapRect(width, height, keepClear);
  const Rect at = large_ ? LargeMapRect(width, height) : placed_;
  width_ = width;
  height_ = height;
  // The place is checked first, so the costly level picture is not built while there is nowhere to
  // show it.
  if (at.w <= 0 || !Prepare(rt)) return;
  shown_ = at;
  const LevelMap& map = ground_->map;
  const Transform& t = truck->transform();
  const MinimapView view = MakeMinimapView(at, map.ToPixel(t.position()), t.forward(), map.pixelsPerMetre,
                                           large_ ? kLargeAcross : kSmallAcross, mode_);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The map lies over a finished frame, so depth must not hide it. Blending stays on, and depth
  // test and culling off, when Draw returns.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);  // lines and markers come in either winding
  gl::UseProgram(program_);
  gl::Uniform2f(u_.screen, static_cast<float>(width), static_cast<float>(height));
  vertices_.clear();
  // Two triangles cover the square and the shader cuts the circle out; the textured pass ignores
  // their colour.
  Triangle({at.x, at.y}, {at.x + at.w, at.y}, {at.x + at.w, at.y + at.h}, Color::White());
  Triangle({at.x, at.y}, {at.x + at.w, at.y + at.h}, {at.x, at.y + at.h}, Color::White());
  Flush(true, view);
  // Screen pixels per map pixel times map pixels per metre gives screen pixels per metre: a 187.2
  // px map across 130 m has 1.44.
  Shapes(rt, view, view.scale * map.pixelsPerMetre);
  Flush(false, view);
  gl::BindVertexArray(0);
}

void Minimap::Shapes(Runtime& rt, const MinimapView& view, float metre) {
  const LevelMap& map = ground_->map;
  auto screen = [&](const Vec3& w) { return view.ToScreen(map.ToPixel(w)); };
  const float inner = view.radius - kRing;
  // The current leg: the route arrow the mission shows now, and the trigger it leads to.
  for (RoutePath* leg : rt.FindComponents<RoutePath>(false)) {
    const float w = std::max(3.0f, kRouteWidth * metre);
    for (long long i = 0; i + 1 < leg->points.Length(); ++i) {
      // The disc at the end of each stretch fills the notch that two straight strips leave at a
      // bend.
      Line(screen(leg->points[i]), screen(leg->points[i + 1]), w, kRoute);
      Disc(screen(leg->points[i + 1]), w / 2, kRoute);
    }
    Vec3 goal;
    // A live target wins over the route's last point; a leg with neither gets no marker.
    if (GameObject* target = leg->target.get()) goal = target->transform().position();
    else if (leg->points.Length() > 0) goal = leg->points[leg->points.Length() - 1];
    else continue;
    // Past the rim the marker waits on the rim, pointing the way.
    Vec2 p = screen(goal);
    const Vec2 d = p - view.centre;
    // Leaves room for the marker's 9 px radius inside the rim. With a map radius of 93.6 the limit
    // is 81.6, so a goal 163.2 px out is pulled in to half its distance.
    const float r = d.Length(), edge = inner - 9;
    if (r > edge) p = view.centre + d * (edge / r);
    Disc(p, 9, Color::White());
    Disc(p, 6.5f, kTarget);
  }
  // The trailer's body: its largest solid box (the others are the hitch and the like).
  for (VehicleTrailer* trailer : rt.FindComponents<VehicleTrailer>(false)) {
    const BoxCollider* body = nullptr;
    // Triggers are skipped, and the largest footprint, x times z of the box's own size, wins.
    for (Collider* c : trailer->gameObject().GetComponents<Collider>())
      if (auto* box = dynamic_cast<const BoxCollider*>(c);
          box && !c->isTrigger && (!body || box->size.x * box->size.z > body->size.x * body->size.z))
        body = box;
    if (!body) continue;
    const Transform& tt = trailer->transform();
    const Vec3 h = body->size * 0.5f, o = body->center;
    // The centre and two half axes are projected as points and then subtracted, so the trailer's
    // rotation and scale, and the map's turn, are all in the result.
    const Vec2 mid = screen(tt.TransformPoint(o));
    const Vec2 along = screen(tt.TransformPoint(o + Vec3{0, 0, h.z})) - mid;
    Vec2 side = screen(tt.TransformPoint(o + Vec3{h.x, 0, 0})) - mid;
    // At least a few pixels wide, so a trailer reads on the small map too.
    if (const float w = side.Length(); w > 1e-4f && w < kTrailerMinHalfWidth) side = side * (kTrailerMinHalfWidth / w);
    const Vec2 q[4] = {mid - along - side, mid - along + side, mid + along + side, mid + along - side};
    Triangle(q[0], q[1], q[2], kTrailer);
    Triangle(q[0], q[2], q[3], kTrailer);
  }
  // The truck at the centre, an arrow along its heading; north marked on the rim.
  const Vec3 f3 = VehicleKit::PlayerVehicle()->transform().forward();
  // Map y runs south, hence -z. In heading-up mode the turn cancels the heading and this comes out
  // as (0, -1), straight up; a truck pointing vertically falls back to that too.
  Vec2 f = Turned(Vec2{f3.x, -f3.z}, -view.turn);
  f = f.Length() > 1e-4f ? f * (1 / f.Length()) : Vec2{0, -1};
  const Vec2 n{-f.y, f.x}, c = view.centre;
  // At 1.44 px a metre, 9 m is about 13 px, so the 14 px minimum applies.
  const float len = std::max(14.0f, kTruckLength * metre);
  // A slightly larger dark arrow goes down first and shows as an outline round the white one.
  Triangle(c + f * (len * 0.6f + 2), c - f * (len * 0.4f + 2) + n * (len * 0.4f + 2),
           c - f * (len * 0.4f + 2) - n * (len * 0.4f + 2), kInk);
  Triangle(c + f * (len * 0.6f), c - f * (len * 0.4f) + n * (len * 0.36f), c - f * (len * 0.4f) - n * (len * 0.36f),
           Color::White());
  const Vec2 north = Turned({0, -1}, -view.turn), side{-north.y, north.x};
  // The tip is placed on the outer circle, but this batch is clipped kRing pixels further in, so
  // the very point is cut off.
  const Vec2 tip = c + north * view.radius;
  Triangle(tip, tip - north * 14 + side * 7, tip - north * 14 - side * 7, {0.85f, 0.1f, 0.1f, 1});
}

void Minimap::Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& k) {
  for (Vec2 p : {a, b, c}) vertices_.insert(vertices_.end(), {p.x, p.y, k.r, k.g, k.b, k.a});
}

void Minimap::Line(Vec2 a, Vec2 b, float width, const Color& colour) {
  const Vec2 d = b - a;
  const float len = d.Length();
  // Avoids dividing by a zero length when two points coincide on screen.
  if (len < 1e-3f) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 4 this is (0, 2).
  const Vec2 n = Vec2{-d.y, d.x} * (width / 2 / len);
  Triangle(a + n, b + n, b - n, colour);
  Triangle(a + n, b - n, a - n, colour);
}

// A fan of 16 triangles round the centre, close enough to round at the few pixels used here.
void Minimap::Disc(Vec2 c, float r, const Color& colour) {
  constexpr int kSides = 16;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
    Triangle(c, c + Vec2{std::cos(a0), std::sin(a0)} * r, c + Vec2{std::cos(a1), std::sin(a1)} * r, colour);
  }
}

void Minimap::Flush(bool textured, const MinimapView& view) {
  if (vertices_.empty()) return;
  gl::Uniform1i(u_.textured, textured ? 1 : 0);
  gl::Uniform2f(u_.centre, view.centre.x, view.centre.y);
  // The ground pass fills the whole circle, rim included; the shapes stop short of the rim so that
  // they cannot paint over it.
  gl::Uniform1f(u_.radius, textured ? view.radius : view.radius - kRing);
  gl::Uniform2f(u_.truck, view.truck.x, view.truck.y);
  gl::Uniform1f(u_.scale, view.scale);
  gl::Uniform1f(u_.turn, view.turn);
  gl::Uniform2f(u_.mapSize, static_cast<float>(ground_->map.canvas->width()),
                static_cast<float>(ground_->map.canvas->height()));
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, ground_->texture);
  gl::Uniform1i(u_.tex, 0);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replaces the buffer's contents and copies the data at once, so `vertices_` can be cleared
  // below and reused for the next batch.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 6));
  vertices_.clear();
}

}  // namespace truck::render
