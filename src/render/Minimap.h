#pragma once
// The HUD's round route minimap and, on a tap or M, the larger map. The ground is the map
// tool's picture of the level, drawn once per level into a texture; each frame turns and clips
// it in a circle around the truck and draws the current leg's route, the next trigger, the
// truck and its trailer over it. No second camera: the level data only.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Vec2.h"
#include "render/Gl.h"
#include "render/UiLayout.h"

namespace truck {
class Runtime;
class GameObject;
}  // namespace truck

namespace truck::render {

enum class MinimapMode { HeadingUp, NorthUp, Off };
std::optional<MinimapMode> ParseMinimapMode(std::string_view text);  // "heading-up", "north-up", "off"
const char* ToString(MinimapMode mode);

// How the level map's pixels fall on the round map on screen.
struct MinimapView {
  Vec2 centre;          // screen px
  float radius = 0;     // screen px
  Vec2 truck;           // the truck in level-map pixels
  float scale = 1;      // screen px per level-map px
  float turn = 0;       // radians the picture turns clockwise from north-up
  Vec2 ToScreen(Vec2 mapPixel) const;
  Vec2 ToMap(Vec2 screen) const;
};
// `across` metres of the level fit the circle's diameter; heading-up turns the truck's
// `forward` (world) to the top of the circle.
MinimapView MakeMinimapView(const Rect& circle, Vec2 truckMapPixel, const Vec3& forward, float mapPixelsPerMetre,
                            float across, MinimapMode mode);

// What the small map keeps clear of: `controls` always (the HUD's buttons, toggles, sliders and
// the banners), `labels` where it can (the HUD's smaller pictures and texts).
struct MinimapObstacles {
  std::vector<Rect> controls, labels;
};
MinimapObstacles FindMinimapObstacles(const std::vector<UiElement>& ui, const std::vector<Rect>& banners, int width,
                                      int height);
// The small minimap's square on a width x height screen: the first spot, from the top right,
// clear of all obstacles, else of the controls; empty when none is free.
Rect MinimapRect(int width, int height, const MinimapObstacles& keepClear);
Rect LargeMapRect(int width, int height);

class Minimap {
 public:
  Minimap();  // needs a current OpenGL context
  ~Minimap();
  Minimap(const Minimap&) = delete;
  Minimap& operator=(const Minimap&) = delete;

  void SetMode(MinimapMode mode) { mode_ = mode; }
  MinimapMode mode() const { return mode_; }
  void ToggleLarge() { large_ = !large_; }
  bool large() const { return large_; }
  // Draws over the HUD when a level is being driven; `keepClear` as for MinimapRect. The small
  // map stays where it was placed while the controls leave it clear (labels come and go).
  void Draw(Runtime& runtime, int width, int height, const MinimapObstacles& keepClear);
  // Whether a press at (x, y) lands on the map drawn last (it toggles the large map).
  bool Contains(float x, float y) const;

 private:
  struct Ground;
  bool Prepare(Runtime& runtime);
  void Shapes(Runtime& runtime, const MinimapView& view, float metre);
  void Flush(bool textured, const MinimapView& view);
  void Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& colour);
  void Line(Vec2 a, Vec2 b, float width, const Color& colour);
  void Disc(Vec2 centre, float radius, const Color& colour);

  MinimapMode mode_ = MinimapMode::HeadingUp;
  bool large_ = false;
  std::unique_ptr<Ground> ground_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  struct {
    GLint screen, textured, centre, radius, truck, scale, turn, mapSize, tex;
  } u_{};
  std::vector<float> vertices_;
  Rect shown_{};   // the square drawn last, empty when none
  Rect placed_{};  // the small map's square, kept between frames
  int width_ = 0, height_ = 0;
};

}  // namespace truck::render
