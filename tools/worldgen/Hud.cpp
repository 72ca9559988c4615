#include "Hud.h"

namespace worldgen {
namespace {

// Canvas units (the 1920x1080 reference, origin at the centre, y up).
constexpr double kW = 1920, kH = 1080;

J Rect(double w, double h) { return {{"size", Arr({w, h})}}; }

Node Label(const std::string& text, int size) {
  Node l("Label");
  l.Comp("Text", {{"text", text}, {"fontSize", size}});
  return l;
}

Node Button(const std::string& name, double x, double y, double w, double h, const std::string& text,
            J color = Col(0.12, 0.14, 0.18, 0.85), int fontSize = 30) {
  Node b = Node::FromTemplate("HudButton", name);
  b.Pos({x, y, 0});
  b.Comp("UIRect", Rect(w, h));
  b.Comp("Image", {{"color", color}});
  b.Child(Label(text, fontSize));
  return b;
}

// The controller every HUD button of a play scene calls.
std::string gController;

// Binds a button's click (or a toggle's change of state) to an operation of the level controller.
Node On(Node b, const std::string& op) {
  const bool toggle = b.json().value("template", "") == "HudToggle";
  b.Comp(toggle ? "Toggle" : "Button", {{toggle ? "onValueChanged" : "onClick", J::array({{{"target", gController}, {"op", op}}})}});
  return b;
}

Node ToggleButton(const std::string& name, double x, double y, double w, double h, const std::string& text, bool on) {
  Node b = Node::FromTemplate("HudToggle", name);
  b.Pos({x, y, 0});
  b.Comp("UIRect", Rect(w, h));
  b.Comp("Toggle", {{"isOn", on}});
  b.Child(Label(text, 26));
  return b;
}

Node TextBox(const std::string& name, double x, double y, double w, double h, const std::string& text, int size,
             J color = Col(1, 1, 1)) {
  Node t(name);
  t.Pos({x, y, 0});
  t.Comp("UIRect", Rect(w, h));
  t.Comp("Text", {{"text", text}, {"fontSize", size}, {"color", color}});
  return t;
}

Node ImageBox(const std::string& name, double x, double y, double w, double h, J color) {
  Node i(name);
  i.Pos({x, y, 0});
  i.Comp("UIRect", Rect(w, h));
  i.Comp("Image", {{"color", color}});
  return i;
}

// A modal panel: a dimmed full-screen backdrop that takes the clicks, and a window.
Node Panel(const std::string& name, double w, double h, const std::string& title, J titleColor,
           std::vector<Node> contents) {
  Node p(name);
  p.Active(false);
  p.Comp("UIRect", Rect(kW, kH));
  p.Comp("Image", {{"color", Col(0, 0, 0, 0.55)}});
  Node win("Window");
  win.Comp("UIRect", Rect(w, h));
  win.Comp("Image", {{"color", Col(0.1, 0.13, 0.2, 0.96)}});
  win.Child(TextBox("Title", 0, h / 2 - 60, w - 40, 80, title, 52, titleColor));
  win.Children(std::move(contents));
  p.Child(std::move(win));
  return p;
}

Node ControlsGroup(const HudOptions& o) {
  Node c("Controls");
  c.Active(false);
  c.Comp("UIRect", Rect(kW, kH));
  // Top bar: pause, speed, fuel, volume, weather, warning.
  c.Child(On(Button("Pause", -880, 480, 110, 80, "II", Col(0.12, 0.14, 0.18, 0.85), 40), "pause"));
  c.Child(TextBox("Speed", -680, 480, 240, 80, "0 km/h", 40));
  c.Child(TextBox("FuelLabel", -470, 505, 120, 30, "FUEL", 22));
  Node gauge("FuelGauge");
  gauge.Pos({-400, 470, 0});
  gauge.Comp("UIRect", Rect(280, 34));
  gauge.Comp("Image", {{"color", Col(0.2, 0.75, 0.25, 0.9)}});
  gauge.Comp("Slider", {{"minValue", 0}, {"maxValue", 1}, {"value", 1}, {"interactable", false}});
  c.Child(std::move(gauge));
  c.Child(On(Button("FuelFilled", -180, 475, 150, 64, "REFUEL", Col(0.15, 0.45, 0.2, 0.9), 26), "fuelFilled"));
  c.Child(TextBox("FuelFilling", -400, 425, 280, 36, "FILLING...", 24, Col(0.6, 1, 0.6)).Active(false));
  c.Child(On(Button("DecreaseVolume", 300, 480, 70, 64, "-", Col(0.12, 0.14, 0.18, 0.85), 40), "DecreaseVolume"));
  Node bar("VolumeBar");
  bar.Pos({465, 470, 0});
  bar.Comp("UIRect", Rect(240, 60));
  for (int i = 0; i < 7; ++i) {
    const double h = 18 + i * 7;
    bar.Child(ImageBox("Seg" + std::to_string(i), -102 + i * 34, -28 + h / 2, 26, h, Col(0.3, 0.85, 1.0, 0.95)));
  }
  c.Child(std::move(bar));
  c.Child(On(Button("IncreaseVolume", 630, 480, 70, 64, "+", Col(0.12, 0.14, 0.18, 0.85), 40), "IncreaseVolume"));
  c.Child(Button("WeatherButton", 800, 480, 180, 64, "WEATHER", Col(0.2, 0.3, 0.6, 0.9), 26));
  c.Child(On(Button("Warn", 880, 390, 100, 70, "!", Col(0.9, 0.6, 0.1, 0.95), 44), "Warning"));
  if (o.music) {
    c.Child(On(Button("MusicON", 680, 390, 150, 60, "MUSIC ON", Col(0.12, 0.14, 0.18, 0.85), 22), "MusicON"));
    c.Child(On(Button("MusicOff", 520, 390, 150, 60, "MUSIC OFF", Col(0.12, 0.14, 0.18, 0.85), 22), "MusicOff"));
  }
  // Left column: lights, indicators, mirrors, wipers.
  c.Child(On(ToggleButton("ToggleHeadLights", -860, 250, 200, 70, "LIGHTS", false), "ToggleHeadLights"));
  c.Child(On(ToggleButton("ToggleLeftInd", -910, 160, 100, 70, "<", false), "ToggleLeftInd"));
  c.Child(On(ToggleButton("ToggleRightInd", -800, 160, 100, 70, ">", false), "ToggleRightInd"));
  c.Child(On(ToggleButton("ToggleLeftMirror", -910, 70, 100, 70, "M-L", true), "ToggleLeftMirror"));
  c.Child(On(ToggleButton("ToggleRightMirror", -800, 70, 100, 70, "M-R", true), "ToggleRightMirror"));
  c.Child(On(Button("WipersOn", -910, -20, 100, 70, "WIPE", Col(0.12, 0.14, 0.18, 0.85), 24), "WipersOn"));
  c.Child(On(Button("WipersOff", -800, -20, 100, 70, "STOP", Col(0.12, 0.14, 0.18, 0.85), 24), "WipersOff"));
  // Right column: camera, engine, parking, eating.
  c.Child(On(Button("CameraChange", 850, 250, 200, 70, "CAMERA", Col(0.12, 0.14, 0.18, 0.85), 26), "CameraChange"));
  c.Child(On(Button("KillEngine", 850, 160, 200, 70, "ENGINE OFF", Col(0.55, 0.12, 0.1, 0.9), 26), "KillEngine"));
  c.Child(On(Button("Parking", 850, 70, 200, 70, "PARK", Col(0.12, 0.14, 0.18, 0.85), 26), "parking"));
  c.Child(On(Button("ParkEnd", 850, 70, 200, 70, "DRIVE ON", Col(0.15, 0.45, 0.2, 0.9), 26).Active(false), "parkEnd"));
  c.Child(On(Button("Eat", 850, -20, 200, 70, "EAT", Col(0.12, 0.14, 0.18, 0.85), 26), "eat"));
  c.Child(On(Button("EatEnd", 850, -20, 200, 70, "BACK", Col(0.15, 0.45, 0.2, 0.9), 26).Active(false), "eatEnd"));
  c.Child(TextBox("f0", 700, -20, 110, 40, "done", 24, Col(0.6, 1, 0.6)).Active(false));
  c.Child(TextBox("f1", 700, -20, 110, 40, "hungry", 24, Col(1, 0.75, 0.4)));
  // The vehicle kit's touch controls: wheel or arrows on the left, pedals on the right.
  Node rig("RigCanvas");
  rig.Comp("UIRect", Rect(kW, kH));
  rig.Child(ImageBox("SteeringWheel", -700, -340, 280, 280, Col(0.1, 0.1, 0.12, 0.7)));
  rig.Child(Button("SteerLeft", -840, -380, 140, 140, "<", Col(0.2, 0.2, 0.24, 0.8), 60));
  rig.Child(Button("SteerRight", -560, -380, 140, 140, ">", Col(0.2, 0.2, 0.24, 0.8), 60));
  rig.Child(Button("Handbrake", 300, -420, 160, 110, "P", Col(0.5, 0.12, 0.1, 0.85), 44));
  rig.Child(Button("Brake", 560, -390, 170, 200, "BRAKE", Col(0.25, 0.25, 0.28, 0.85), 28));
  rig.Child(Button("Accelerate", 800, -370, 190, 260, "GAS", Col(0.2, 0.45, 0.2, 0.85), 32));
  c.Child(std::move(rig));
  return c;
}

}  // namespace

void AddHudTemplates(SceneFile& scene) {
  Node b("HudButton");
  b.Comp("UIRect", Rect(200, 70));
  b.Comp("Image", {{"color", Col(0.12, 0.14, 0.18, 0.85)}});
  b.Comp("Button");
  scene.Template("HudButton", std::move(b));
  Node t("HudToggle");
  t.Comp("UIRect", Rect(100, 70));
  t.Comp("Image", {{"color", Col(0.12, 0.14, 0.18, 0.85)}});
  t.Comp("Toggle");
  scene.Template("HudToggle", std::move(t));
}

Node HudCanvas(const HudOptions& o) {
  gController = o.controller;
  Node canvas("Canvas");
  canvas.Comp("CanvasScaler", {{"referenceResolution", Arr({kW, kH})}, {"matchWidthOrHeight", 0.5}});

  Node hudRoot("HUD");
  hudRoot.Comp("UIRect", Rect(kW, kH));
  hudRoot.Child(ControlsGroup(o));
  for (std::size_t k = 0; k < o.banners.size(); ++k) {
    Node banner("Level" + std::to_string(k));
    banner.Active(false).Pos({0, 380, 0});
    banner.Comp("UIRect", Rect(1000, 70));
    banner.Comp("Image", {{"color", Col(0.05, 0.08, 0.14, 0.7)}});
    banner.Child(Label(o.banners[k], 30));
    hudRoot.Child(std::move(banner));
  }
  canvas.Child(std::move(hudRoot));

  canvas.Child(On(Button("Startengine", 0, -300, 440, 120, "START ENGINE", Col(0.15, 0.55, 0.2, 0.95), 44).Active(false), "StartEngine"));

  Node cut("Cutscenepanel");
  cut.Active(false);
  cut.Comp("UIRect", Rect(kW, kH));
  cut.Child(ImageBox("LetterboxTop", 0, 480, kW, 120, Col(0, 0, 0, 1)));
  cut.Child(ImageBox("LetterboxBottom", 0, -480, kW, 120, Col(0, 0, 0, 1)));
  cut.Child(TextBox("Title", -560, 480, 760, 80, "CARGO RUN", 40, Col(1, 0.85, 0.3)));
  canvas.Child(std::move(cut));

  canvas.Child(On(Button("SkipAd", 770, -460, 300, 84, "SKIP  (AD)", Col(0.85, 0.55, 0.1, 0.95), 30).Active(false), "SkipScene"));
  canvas.Child(On(Button("SkipWait", 440, -460, 260, 84, "SKIP", Col(0.3, 0.3, 0.34, 0.95), 30).Active(false), "Skip_infewSeconds"));

  if (o.city) {
    Node wash("WashButtons");
    wash.Comp("UIRect", Rect(kW, kH));
    wash.Child(Button("Wash", -200, -320, 320, 120, "WASH", Col(0.15, 0.45, 0.8, 0.95), 44).Active(false));
    wash.Child(Button("Rinse", 200, -320, 320, 120, "RINSE", Col(0.1, 0.6, 0.7, 0.95), 44).Active(false));
    canvas.Child(std::move(wash));
  }

  {
    std::vector<Node> w;
    const char* names[] = {"DayWeatherReward", "RainyWeatherReward", "EveningWeatherReward"};
    const char* labels[] = {"DAY", "RAIN", "EVENING"};
    const char* marks[] = {"dayActiveImage", "rainActiveImage", "eveningActiveImage"};
    for (int i = 0; i < 3; ++i) {
      w.push_back(Button(names[i], -280 + 280 * i, 20, 240, 200, labels[i], Col(0.2, 0.3, 0.55, 0.95), 34));
      w.push_back(ImageBox(marks[i], -280 + 280 * i, -110, 240, 16, Col(0.3, 1, 0.4, 1)).Active(i == 0));
    }
    w.push_back(Button("Close", 0, -220, 240, 70, "CLOSE", Col(0.3, 0.3, 0.34, 0.95), 28));
    Node confirm("weatherConfirmPanel");
    confirm.Active(false);
    confirm.Comp("UIRect", Rect(700, 360));
    confirm.Comp("Image", {{"color", Col(0.06, 0.08, 0.12, 0.98)}});
    confirm.Child(TextBox("Message", 0, 80, 640, 120, "Watch an advert to change the weather?", 32));
    confirm.Child(Button("acceptButton", -150, -90, 240, 80, "YES", Col(0.15, 0.55, 0.2, 0.95), 32));
    confirm.Child(Button("cancelButton", 150, -90, 240, 80, "NO", Col(0.55, 0.12, 0.1, 0.95), 32));
    w.push_back(std::move(confirm));
    canvas.Child(Panel("Weather", 900, 600, "WEATHER", Col(1, 0.85, 0.3), std::move(w)));
  }

  {
    std::vector<Node> b;
    b.push_back(On(Button("Resume", 0, 160, 420, 90, "RESUME", Col(0.15, 0.55, 0.2, 0.95), 36), "Resume"));
    b.push_back(On(Button("RestartLevel", 0, 50, 420, 90, "RESTART", Col(0.2, 0.3, 0.55, 0.95), 36), "RestartLevel"));
    b.push_back(On(Button("home", 0, -60, 420, 90, "MAIN MENU", Col(0.3, 0.3, 0.34, 0.95), 36), "home"));
    b.push_back(TextBox("ControlsLabel", 0, -145, 420, 40, "CONTROLS", 26));
    b.push_back(On(Button("ControlSteering", -110, -210, 200, 80, "WHEEL", Col(0.12, 0.14, 0.18, 0.95), 28), "ControlSteering"));
    b.push_back(On(Button("ControlTouch", 110, -210, 200, 80, "BUTTONS", Col(0.12, 0.14, 0.18, 0.95), 28), "ControlTouch"));
    if (o.music) {
      b.push_back(On(Button("MusicON", -110, -295, 200, 70, "MUSIC ON", Col(0.12, 0.14, 0.18, 0.95), 24), "MusicON"));
      b.push_back(On(Button("MusicOff", 110, -295, 200, 70, "MUSIC OFF", Col(0.12, 0.14, 0.18, 0.95), 24), "MusicOff"));
    }
    canvas.Child(Panel("PausePanel", 700, 700, "PAUSED", Col(1, 0.85, 0.3), std::move(b)));
  }

  {
    // The coin texts sit in the window itself: the mission script writes them on every truck.
    std::vector<Node> win2;
    win2.push_back(TextBox("LevelScoreLabel", -200, 120, 300, 60, "REWARD", 30));
    win2.push_back(TextBox("LevelScore", 150, 120, 300, 60, "0", 40, Col(1, 0.85, 0.3)));
    win2.push_back(TextBox("TotalScoreLabel", -200, 40, 300, 60, "TOTAL COINS", 30));
    win2.push_back(TextBox("TotalScore", 150, 40, 300, 60, "0", 40, Col(1, 0.85, 0.3)));
    win2.push_back(On(Button("NextLevel", 0, -90, 460, 90, "NEXT LEVEL", Col(0.15, 0.55, 0.2, 0.95), 36), "NextLevel"));
    win2.push_back(On(Button("RestartLevel", -125, -210, 220, 80, "RESTART", Col(0.2, 0.3, 0.55, 0.95), 28), "RestartLevel"));
    win2.push_back(On(Button("home", 125, -210, 220, 80, "MENU", Col(0.3, 0.3, 0.34, 0.95), 28), "home"));
    canvas.Child(Panel("LevelCompletePanel", 900, 640, "LEVEL COMPLETE", Col(0.4, 1, 0.45), std::move(win2)));
  }

  {
    std::vector<Node> win3;
    win3.push_back(TextBox("Message", 0, 60, 700, 80, "The cargo did not make it.", 32));
    win3.push_back(On(Button("RestartLevel", -150, -120, 260, 90, "RESTART", Col(0.2, 0.3, 0.55, 0.95), 32), "RestartLevel"));
    win3.push_back(On(Button("home", 150, -120, 260, 90, "MENU", Col(0.3, 0.3, 0.34, 0.95), 32), "home"));
    canvas.Child(Panel("LevelFail", 800, 500, "LEVEL FAILED", Col(1, 0.35, 0.3), std::move(win3)));
  }

  {
    std::vector<Node> w4;
    w4.push_back(TextBox("Text", 0, 20, 700, 140, "Fuel is low. Refuel before the tank runs dry.", 32));
    w4.push_back(Button("Close", 0, -130, 240, 80, "OK", Col(0.3, 0.3, 0.34, 0.95), 32));
    canvas.Child(Panel("Warning", 800, 420, "WARNING", Col(1, 0.7, 0.2), std::move(w4)));
  }

  {
    std::vector<Node> w5;
    w5.push_back(TextBox("Message", 0, 20, 700, 140, "This needs an internet connection. Please connect and try again.", 30));
    // The panel closes itself: it is shown by the advert skip, whose buttons work again then.
    Node close = Button("Close", 0, -130, 240, 80, "OK", Col(0.3, 0.3, 0.34, 0.95), 32);
    close.Comp("Button", {{"onClick", J::array({{{"target", hud::kNoInternet + "#ClosePanel"}, {"op", "Close"}}})}});
    w5.push_back(std::move(close));
    Node panel = Panel("NoInternet", 800, 420, "NO INTERNET", Col(1, 0.5, 0.4), std::move(w5));
    panel.Comp("ClosePanel");
    canvas.Child(std::move(panel));
  }

  Node loading("Loading");
  loading.Active(false);
  loading.Comp("UIRect", Rect(kW, kH));
  loading.Comp("Image", {{"color", Col(0.04, 0.06, 0.1, 1)}});
  loading.Child(TextBox("Text", 0, -380, 800, 80, "LOADING...", 48));
  canvas.Child(std::move(loading));

  Node black("Black");  // drawn last: the cover for cuts
  black.Active(false);
  black.Comp("UIRect", Rect(kW, kH));
  black.Comp("Image", {{"color", Col(0, 0, 0, 1)}});
  canvas.Child(std::move(black));
  return canvas;
}

}  // namespace worldgen
