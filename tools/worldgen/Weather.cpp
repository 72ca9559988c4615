#include "Weather.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "Hud.h"
#include "Json.h"

namespace worldgen {
namespace {

constexpr const char* kWeathers[] = {"day", "rain", "evening"};
constexpr const char* kFaceNames[] = {"front", "back", "left", "right", "up", "down"};
constexpr const char* kFaceProps[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
constexpr int kSkySize = 128;  // px per face edge; the sky is smooth, the renderer filters it

const std::string kWindow = std::string(playscene::kWeather) + "/Window";

// ---------------------------------------------------------------- sky images

struct C3 {
  double r, g, b;
};
C3 Mix(C3 a, C3 b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::uint32_t Hash(int x, int y, int z, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(z) * 2654435761u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Value noise over directions, so the clouds join across the faces' edges.
double Noise3(double x, double y, double z, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)), z0 = static_cast<int>(std::floor(z));
  const double tx = x - x0, ty = y - y0, tz = z - z0;
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  auto at = [&](int i, int j, int k) { return (Hash(x0 + i, y0 + j, z0 + k, seed) & 0xffffff) / double(0xffffff); };
  double v[2];
  for (int k = 0; k < 2; ++k) {
    const double a = at(0, 0, k) + (at(1, 0, k) - at(0, 0, k)) * s(tx);
    const double b = at(0, 1, k) + (at(1, 1, k) - at(0, 1, k)) * s(tx);
    v[k] = a + (b - a) * s(ty);
  }
  return v[0] + (v[1] - v[0]) * s(tz);
}
double Clouds(double x, double y, double z, std::uint32_t seed) {
  double sum = 0, amp = 0.5, f = 3;
  for (int o = 0; o < 4; ++o, amp *= 0.5, f *= 2) sum += amp * Noise3(x * f, y * f, z * f, seed + o);
  return sum;
}

struct SkyLook {
  C3 zenith, horizon, ground;
  C3 cloud;
  double cover;     // [0, 1], share of the sky under cloud
  C3 sunGlow;
  double glowSize;  // cosine-power of the glow around the sun
  double sunY;      // height of the sun's direction, for the evening's low sun
};

// The sun of the play scenes (Euler 50, -30, 0) seen from the ground: opposite its light.
void SunDirection(double elevation, double& x, double& y, double& z) {
  const double pitch = elevation * 3.14159265358979 / 180, yaw = -30 * 3.14159265358979 / 180;
  x = -std::sin(yaw) * std::cos(pitch);
  y = std::sin(pitch);
  z = -std::cos(yaw) * std::cos(pitch);
}

C3 SkyAt(const SkyLook& s, double x, double y, double z, std::uint32_t seed) {
  const double len = std::sqrt(x * x + y * y + z * z);
  x /= len, y /= len, z /= len;
  C3 c = y >= 0 ? Mix(s.horizon, s.zenith, std::pow(y, 0.55)) : Mix(s.horizon, s.ground, std::pow(-y, 0.35));
  double sx, sy, sz;
  SunDirection(s.sunY, sx, sy, sz);
  const double toSun = std::max(0.0, x * sx + y * sy + z * sz);
  c = Mix(c, s.sunGlow, std::pow(toSun, s.glowSize) * 0.8);
  if (y > -0.05) {
    // Clouds thin out towards the horizon, where they are seen edge on.
    const double n = Clouds(x, y, z, seed);
    const double amount = std::clamp((n - (1 - s.cover)) * 3.0, 0.0, 1.0) * std::clamp((y + 0.05) * 4, 0.0, 1.0);
    c = Mix(c, s.cloud, amount * 0.85);
  }
  return c;
}

bool WriteFace(const std::string& path, const SkyLook& look, int face, std::uint32_t seed) {
  const int n = kSkySize;
  std::vector<unsigned char> px(static_cast<std::size_t>(n) * n * 3);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The faces as the renderer reads them: each upright as seen from inside the box.
      const double a = 2 * (i + 0.5) / n - 1, b = 1 - 2 * (j + 0.5) / n;
      double d[3];
      switch (face) {
        case 0: d[0] = a, d[1] = b, d[2] = 1; break;    // front, +z
        case 1: d[0] = -a, d[1] = b, d[2] = -1; break;  // back, -z
        case 2: d[0] = -1, d[1] = b, d[2] = a; break;   // left, -x
        case 3: d[0] = 1, d[1] = b, d[2] = -a; break;   // right, +x
        case 4: d[0] = a, d[1] = 1, d[2] = -b; break;   // up
        default: d[0] = a, d[1] = -1, d[2] = b; break;  // down
      }
      const C3 c = SkyAt(look, d[0], d[1], d[2], seed);
      unsigned char* p = &px[(static_cast<std::size_t>(j) * n + i) * 3];
      p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 1.0) * 255 + 0.5);
      p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 1.0) * 255 + 0.5);
      p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 1.0) * 255 + 0.5);
    }
  if (!stbi_write_png(path.c_str(), n, n, 3, px.data(), n * 3)) {
    std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

const SkyLook& Look(int weather) {
  static const SkyLook looks[] = {
      // Day: a clear blue with scattered white clouds and the glow round a high sun.
      {{0.2, 0.42, 0.85}, {0.72, 0.83, 0.95}, {0.5, 0.52, 0.52}, {0.97, 0.97, 0.98}, 0.38, {1, 0.98, 0.9}, 24, 50},
      // Rain: low grey overcast, darker cloud masses, no sun to speak of.
      {{0.36, 0.38, 0.41}, {0.55, 0.57, 0.6}, {0.3, 0.31, 0.32}, {0.27, 0.28, 0.3}, 0.75, {0.6, 0.61, 0.63}, 4, 50},
      // Evening: deep blue above an orange horizon, pink-lit clouds, a low sun glowing.
      {{0.1, 0.12, 0.3}, {0.88, 0.47, 0.27}, {0.18, 0.13, 0.13}, {0.75, 0.42, 0.45}, 0.3, {1, 0.62, 0.3}, 6, 8},
  };
  return looks[weather];
}

std::string FaceTexture(int weather, int face) { return std::string("sky_") + kWeathers[weather] + "_" + kFaceNames[face]; }

// ---------------------------------------------------------------- scene data

J* FindChild(J& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (auto& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// An object of the scene by path ("Canvas/Weather/Window/acceptButton").
J* FindPath(SceneFile& scene, const std::string& path) {
  std::size_t start = 0, slash = path.find('/');
  J* node = nullptr;
  for (auto& o : scene.objects)
    if (o.json().value("name", "") == path.substr(0, slash)) node = &o.json();
  while (node && slash != std::string::npos) {
    start = slash + 1;
    slash = path.find('/', start);
    node = FindChild(*node, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
  }
  return node;
}

void AddComponent(J& node, const std::string& cls, J fields) {
  if (node.contains("components"))
    for (auto& c : node["components"])
      if (c.contains(cls)) {
        for (auto& [k, v] : fields.items()) c[cls][k] = v;
        return;
      }
  J c = J::object();
  c[cls] = std::move(fields);
  node["components"].push_back(std::move(c));
}

void Bind(SceneFile& scene, const std::string& button, const std::string& target, const std::string& op) {
  if (J* b = FindPath(scene, button)) AddComponent(*b, "Button", {{"onClick", J::array({{{"target", target}, {"op", op}}})}});
  else throw std::runtime_error("weather: no button " + button);
}

// Visits every object of the scene and its templates.
void EachNode(J& node, const std::function<void(J&)>& f) {
  f(node);
  if (node.contains("children"))
    for (auto& c : node["children"]) EachNode(c, f);
}
void EachNode(SceneFile& scene, const std::function<void(J&)>& f) {
  for (auto& [name, t] : scene.templates.items()) EachNode(t, f);
  for (auto& o : scene.objects) EachNode(o.json(), f);
}

bool HasComponent(const J& node, const std::string& cls) {
  if (!node.contains("components")) return false;
  for (const auto& c : node["components"])
    if (c.contains(cls)) return true;
  return false;
}

J SkyMaterial(int weather) {
  static const char* names[] = {"DaySky", "RainSky", "EveningSky"};
  J textures = J::array();
  for (int f = 0; f < 6; ++f) textures.push_back({{"name", kFaceProps[f]}, {"value", FaceTexture(weather, f)}});
  DefineMaterial(names[weather], {{"shader", "Skybox/6 Sided"},
                                  {"colors", J::array({{{"name", "_Tint"}, {"value", Col(1, 1, 1)}}})},
                                  {"floats", J::array({{{"name", "_Exposure"}, {"value", 1}}, {{"name", "_Rotation"}, {"value", 0}}})},
                                  {"textures", textures}});
  return Mat(names[weather]);
}

// Lights that matter in the evening: a spot beam ahead of each truck's head lamps and a pool
// under each street lamp.
void AddLights(SceneFile& scene) {
  EachNode(scene, [](J& node) {
    const std::string name = node.value("name", "");
    if (name == "HeadLights" && HasComponent(node, "Light") && !FindChild(node, "Beam")) {
      Node beam("Beam");
      beam.Pos({0, 0.7, 4.2}).Rot({6, 0, 0});
      beam.Comp("Light", {{"type", 2}, {"color", Col(1, 0.96, 0.85)}, {"intensity", 2.2}, {"range", 45}, {"spotAngle", 55}});
      node["children"].push_back(beam.json());
    }
    if (name == "StreetLight" && FindChild(node, "Lamp") && !FindChild(node, "Pool")) {
      Node pool("Pool");
      pool.Pos({0, 7.6, 1.5}).Rot({90, 0, 0});
      pool.Comp("Light", {{"type", 2}, {"color", Col(1, 0.85, 0.6)}, {"intensity", 1.6}, {"range", 16}, {"spotAngle", 110}});
      node["children"].push_back(pool.json());
    }
  });
}

}  // namespace

bool WriteSkyTextures(const std::string& contentDir) {
  bool ok = true;
  for (int w = 0; w < 3; ++w)
    for (int f = 0; f < 6; ++f)
      ok &= WriteFace(contentDir + "/textures/" + FaceTexture(w, f) + ".png", Look(w), f, 911u + static_cast<std::uint32_t>(w));
  return ok;
}

void AddWeather(SceneFile& scene, const WeatherOptions& o) {
  const J day = SkyMaterial(0), rain = SkyMaterial(1), evening = SkyMaterial(2);

  // The scene starts on the day sky (the stored weather replaces it at once); the ambient light
  // and the fog follow whichever sky is shown.
  if (J* render = FindPath(scene, "Render"))
    AddComponent(*render, "SceneRenderSettings", {{"skybox", "DaySky"}, {"ambientMode", 0}, {"ambientIntensity", 0.85}});

  // Rain: a dense near curtain, and a second layer that devices with little memory go without.
  // Their scales are the boxes of drops that repeat around the camera (m).
  Node weather("Weather");
  Node curtain("Rain");
  curtain.Active(false).Scale({22, 10, 22});
  curtain.Comp("ParticleSystem", {{"emissionRate", 2600}, {"startLifetime", 1}, {"startColor", Col(0.78, 0.82, 0.9, 0.8)}});
  Node far("RainFar");
  far.Active(false).Scale({60, 24, 60});
  far.Comp("ParticleSystem", {{"emissionRate", 2400}, {"startLifetime", 1}, {"startColor", Col(0.7, 0.74, 0.82, 0.55)}});
  weather.Child(std::move(curtain));
  weather.Child(std::move(far));
  weather.Comp("WeatherManager", {{"directionalLight", playscene::kSun},
                                  {"rainParticleSystem", J::array({"Weather/Rain", "Weather/RainFar"})},
                                  {"rainParticleSystem2gbOff", J::array({"Weather/RainFar"})},
                                  {"daySkybox", day},
                                  {"rainSkybox", rain},
                                  {"eveningSkybox", evening},
                                  {"wetRoadMaterial", o.road},
                                  {"RoadCenter", o.roadCenter},
                                  {"ZebraCrossing", o.zebra},
                                  {"weatherConfirmPanel", kWindow + "/weatherConfirmPanel"},
                                  {"acceptButton", kWindow + "/weatherConfirmPanel/acceptButton"},
                                  {"cancelButton", kWindow + "/weatherConfirmPanel/cancelButton"},
                                  {"dayActiveImage", kWindow + "/dayActiveImage"},
                                  {"rainActiveImage", kWindow + "/rainActiveImage"},
                                  {"eveningActiveImage", kWindow + "/eveningActiveImage"}});

  // The automatic cycle with a sky blender, off: switched on, it runs the weathers by itself
  // (for a showcase), so it must not run beside the player's choice.
  Node cycle("WeatherCycle");
  cycle.Active(false);
  cycle.Comp("AutoWeatherManager", {{"directionalLight", playscene::kSun},
                                    {"rainParticleSystem", J::array({"Weather/Rain"})},
                                    {"daySkybox", "DaySky"},
                                    {"rainSkybox", "RainSky"},
                                    {"eveningSkybox", "EveningSky"},
                                    {"roadMaterial", o.road}});
  cycle.Comp("SkyboxBlender", {{"skyBox1", "DaySky"},
                               {"skyBox2", "EveningSky"},
                               {"blendedSkybox", {{"name", "WeatherBlendedSky"}, {"shader", "Skybox/Blended"}}},
                               {"blendMode", 1}});
  weather.Child(std::move(cycle));
  if (!o.flowingWater.empty()) {
    Node flow("WaterFlow");
    flow.Comp("TextureOffsetScroller", {{"targetMaterial", o.flowingWater}, {"scrollSpeed", Arr({0.0, 0.06})}});
    weather.Child(std::move(flow));
  }
  scene.Add(std::move(weather));

  // The panel's buttons: the weather button opens it, the three weathers preview, CLOSE shuts it.
  if (J* panel = FindPath(scene, playscene::kWeather)) AddComponent(*panel, "ClosePanel", J::object());
  const std::string panel = std::string(playscene::kWeather) + "#ClosePanel";
  Bind(scene, playscene::ControlButton("WeatherButton"), panel, "Open");
  Bind(scene, kWindow + "/Close", panel, "Close");
  for (const char* op : {"DayWeatherReward", "RainyWeatherReward", "EveningWeatherReward"})
    Bind(scene, kWindow + "/" + op, "Weather#WeatherManager", op);

  AddLights(scene);
}

}  // namespace worldgen
