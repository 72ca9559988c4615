#include "Hud.h"

namespace worldgen {
namespace {

// Canvas units (the 1920x1080 reference, origin at the centre, y up).
constexpr double kW = 1920, kH = 1080;

J Rect(double w, double h) { return {{"size", Arr({w, h})}}; }

// Pins a rectangle to one point of its parent (0..1 per axis, y up): anchors and pivot there,
// so its position counts from that corner or edge and it sticks to it whatever the window's
// shape.
Node At(Node n, double ax, double ay) {
  // With the pivot on the anchor, offsets run inwards from the edge: at (0, 1) a position of (20,
  // -20) puts the top left corner 20 right of and 20 below the parent's corner, and at (1, 1) an x
  // of -20 leaves 20 units free on the right.
  n.Comp("UIRect", {{"anchorMin", Arr({ax, ay})}, {"anchorMax", Arr({ax, ay})}, {"pivot", Arr({ax, ay})}});
  return n;
}
// Stretches a rectangle over its whole parent (covers, backdrops, groups).
Node Fill(Node n) {
  // Between spread anchors the size is added to the parent's span, so zero means exactly as large
  // as the parent.
  n.Comp("UIRect", {{"anchorMin", Arr({0, 0})}, {"anchorMax", Arr({1, 1})}, {"size", Arr({0, 0})}});
  return n;
}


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
  // The template name tells the two kinds apart, so this works for nodes from Button and
  // ToggleButton; a node without a template is treated as a button. The call goes in as a list
  // holding one object.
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
  Node p = Fill(Node(name));
  p.Active(false);
  p.Comp("Image", {{"color", Col(0, 0, 0, 0.55)}});
  Node win("Window");
  win.Comp("UIRect", Rect(w, h));
  win.Comp("Image", {{"color", Col(0.1, 0.13, 0.2, 0.96)}});
  // Positions in a window count from its centre. With h = 600 the title's centre is at 240 and its
  // 80 units reach from 200 to 280, which leaves 20 below the top edge at 300. Contents should
  // stay below that strip.
  win.Child(TextBox("Title", 0, h / 2 - 60, w - 40, 80, title, 52, titleColor));
  win.Children(std::move(contents));
  p.Child(std::move(win));
  return p;
}

// A call of the level controller, and the switches of a button pair shown one at a time (the
// pressed button gives way to its partner, so a key that presses "the wiper button" alternates).
J Op(const std::string& op) { return {{"target", gController}, {"op", op}}; }
J Show(const std::string& path, bool on) { return {{"target", path + "#ClosePanel"}, {"op", on ? "Open" : "Close"}}; }
// Both buttons of a pair need this treatment, since each one opens the other through the
// ClosePanel component added here. The paths self and partner must match the nodes' places in the
// scene; renaming a button means changing its path in both calls.
Node Pair(Node b, const std::string& op, const std::string& self, const std::string& partner) {
  b.Comp("ClosePanel");
  // This sets the whole click list itself, so On is not needed for these buttons. Pressing
  // WipersOn, for example, runs the controller's WipersOn, opens the WipersOff button and hides
  // WipersOn last.
  b.Comp("Button", {{"onClick", J::array({Op(op), Show(partner, true), Show(self, false)})}});
  return b;
}

// The music switch, in the controls and in the pause menu alike: one button at a time, labelled
// with the music's state; a press switches it and both places show the other button.
const std::string kPauseWindow = std::string(playscene::kPausePanel) + "/Window/";
Node MusicSwitch(bool playing, double x, double y, double w, double h, int fontSize) {
  const std::string self = playing ? "MusicOff" : "MusicON", partner = playing ? "MusicON" : "MusicOff";
  Node b = Button(self, x, y, w, h, playing ? "MUSIC: ON" : "MUSIC: OFF", Col(0.12, 0.14, 0.18, 0.95), fontSize);
  if (!playing) b.Active(false);
  b.Comp("ClosePanel");
  J calls = J::array({Op(self)});
  for (const std::string& at : {std::string(playscene::kControls) + "/", kPauseWindow}) {
    calls.push_back(Show(at + partner, true));
    calls.push_back(Show(at + self, false));
  }
  b.Comp("Button", {{"onClick", calls}});
  return b;
}

// A press-and-hold control of the touch rig: pointer down and up call the rig's operations.
Node Hold(Node b, const std::string& rig, const std::string& down, const std::string& up) {
  // Wraps one operation of the rig's TouchControls component in a list of one call, the same shape
  // as a click list.
  auto call = [&](const std::string& op) { return J::array({{{"target", rig + "#TouchControls"}, {"op", op}}}); };
  b.Comp("PointerEvents", {{"entries", J::array({{{"event", "PointerDown"}, {"calls", call(down)}},
                                                 {{"event", "PointerUp"}, {"calls", call(up)}}})}});
  return b;
}

// The driving HUD on a 1920x1080 reference that the canvas always shows whole: each group keeps
// to its corner or edge, so wider (21:9) and taller (4:3) windows only add room between them.
Node ControlsGroup(const HudOptions& o) {
  const std::string c0 = std::string(playscene::kControls) + "/";
  const J dark = Col(0.12, 0.14, 0.18, 0.85);
  Node c = Fill(Node("Controls"));
  c.Active(false);
  // Top left: pause, speedometer, fuel.
  c.Child(At(On(Button("Pause", 20, -20, 110, 80, "II", dark, 40), "pause"), 0, 1));
  Node speedText = At(TextBox("Speed", 150, -20, 260, 80, " 0 KM/H", 44), 0, 1);
  J bodies = J::array();
  for (const auto& body : o.speedBodies) bodies.push_back(body);
  speedText.Comp("speed", {{"carRigidbodies", bodies}, {"speedText", std::string(playscene::kSpeedText) + "#Text"}});
  c.Child(std::move(speedText));
  // Right of the lights, under the speedometer: the cruise control's set speed while it holds.
  Node cruise = At(TextBox("Cruise", 240, -128, 170, 40, "", 26, Col(0.55, 1, 0.55)), 0, 1);
  cruise.Comp("CruiseIndicator", {{"cruiseText", std::string(playscene::kCruiseText) + "#Text"}});
  c.Child(std::move(cruise));
  // Just under the speedometer: gear and revs with the manual gearbox.
  Node gear = At(TextBox("Gear", 150, -98, 260, 30, "", 24, Col(1, 0.85, 0.4)), 0, 1);
  gear.Comp("GearIndicator", {{"gearText", std::string(playscene::kGearText) + "#Text"}});
  c.Child(std::move(gear));
  c.Child(At(TextBox("FuelLabel", 430, -18, 120, 30, "FUEL", 22), 0, 1));
  Node gauge = At(Node("FuelGauge"), 0, 1);
  gauge.Pos({430, -50, 0});
  gauge.Comp("UIRect", Rect(280, 34));
  gauge.Comp("Image", {{"color", Col(0.2, 0.75, 0.25, 0.9)}});
  gauge.Comp("Slider", {{"minValue", 0}, {"maxValue", 1}, {"value", 1}, {"interactable", false}});
  c.Child(std::move(gauge));
  c.Child(At(TextBox("FuelFilling", 430, -90, 280, 36, "FILLING...", 24, Col(0.6, 1, 0.6)).Active(false), 0, 1));
  c.Child(At(On(Button("FuelFilled", 730, -28, 150, 64, "REFUEL", Col(0.15, 0.45, 0.2, 0.9), 26), "fuelFilled"), 0, 1));

  // Top right: volume, weather, warning; offroad the music below.
  c.Child(At(On(Button("Warn", -20, -20, 100, 70, "!", Col(0.9, 0.6, 0.1, 0.95), 44), "Warning"), 1, 1));
  c.Child(At(Button("WeatherButton", -140, -23, 180, 64, "WEATHER", Col(0.2, 0.3, 0.6, 0.9), 26), 1, 1));
  c.Child(At(On(Button("IncreaseVolume", -340, -23, 70, 64, "+", dark, 40), "IncreaseVolume"), 1, 1));
  Node bar = At(Node("VolumeBar"), 1, 1);
  bar.Pos({-425, -25, 0});
  bar.Comp("UIRect", Rect(240, 60));
  for (int i = 0; i < 7; ++i) {
    const double h = 18 + i * 7;
    bar.Child(At(ImageBox("Seg" + std::to_string(i), 10 + i * 33, 4, 26, h, Col(0.3, 0.85, 1.0, 0.95)), 0, 0));
  }
  c.Child(std::move(bar));
  c.Child(At(On(Button("DecreaseVolume", -680, -23, 70, 64, "-", dark, 40), "DecreaseVolume"), 1, 1));
  if (o.music) {
    c.Child(At(MusicSwitch(true, -20, -110, 200, 60, 22), 1, 1));
    c.Child(At(MusicSwitch(false, -20, -110, 200, 60, 22), 1, 1));
  }

  // Left column: lights, indicators, mirrors, wipers.
  c.Child(At(On(ToggleButton("ToggleHeadLights", 20, -130, 200, 70, "LIGHTS", false), "ToggleHeadLights"), 0, 1));
  c.Child(At(On(ToggleButton("ToggleLeftInd", 20, -215, 95, 70, "<", false), "ToggleLeftInd"), 0, 1));
  c.Child(At(On(ToggleButton("ToggleRightInd", 125, -215, 95, 70, ">", false), "ToggleRightInd"), 0, 1));
  c.Child(At(On(ToggleButton("ToggleLeftMirror", 20, -300, 95, 70, "M-L", true), "ToggleLeftMirror"), 0, 1));
  c.Child(At(On(ToggleButton("ToggleRightMirror", 125, -300, 95, 70, "M-R", true), "ToggleRightMirror"), 0, 1));
  // Under the wipers: the hazard lights (both indicators) and the horn, sounded while held.
  c.Child(At(On(ToggleButton("ToggleHazards", 20, -470, 95, 70, "HAZ", false), "ToggleHazards"), 0, 1));
  Node horn = At(Button("Horn", 125, -470, 95, 70, "HORN", dark, 22), 0, 1);
  horn.Comp("PointerEvents", {{"entries", J::array({{{"event", "PointerDown"}, {"calls", J::array({Op("HornDown")})}},
                                                    {{"event", "PointerUp"}, {"calls", J::array({Op("HornUp")})}}})}});
  c.Child(std::move(horn));
  c.Child(At(Pair(Button("WipersOn", 20, -385, 200, 70, "WIPERS", dark, 24), "WipersOn", c0 + "WipersOn", c0 + "WipersOff"), 0, 1));
  c.Child(At(Pair(Button("WipersOff", 20, -385, 200, 70, "WIPERS OFF", Col(0.2, 0.35, 0.6, 0.9), 24).Active(false), "WipersOff",
                  c0 + "WipersOff", c0 + "WipersOn"),
             0, 1));

  // Right column: camera, engine, parking, eating; each activity button gives way to its end.
  c.Child(At(On(Button("CameraChange", -20, -200, 200, 70, "CAMERA", dark, 26), "CameraChange"), 1, 1));
  c.Child(At(On(Button("KillEngine", -20, -285, 200, 70, "ENGINE OFF", Col(0.55, 0.12, 0.1, 0.9), 26), "KillEngine"), 1, 1));
  c.Child(At(Pair(Button("Parking", -20, -370, 200, 70, "PARK", dark, 26), "parking", c0 + "Parking", c0 + "ParkEnd"), 1, 1));
  c.Child(At(Pair(Button("ParkEnd", -20, -370, 200, 70, "DRIVE ON", Col(0.15, 0.45, 0.2, 0.9), 26).Active(false), "parkEnd",
                  c0 + "ParkEnd", c0 + "Parking"),
             1, 1));
  c.Child(At(Pair(Button("Eat", -20, -455, 200, 70, "EAT", dark, 26), "eat", c0 + "Eat", c0 + "EatEnd"), 1, 1));
  c.Child(At(Pair(Button("EatEnd", -20, -455, 200, 70, "BACK", Col(0.15, 0.45, 0.2, 0.9), 26).Active(false), "eatEnd",
                  c0 + "EatEnd", c0 + "Eat"),
             1, 1));
  c.Child(At(TextBox("f0", -240, -470, 110, 40, "done", 24, Col(0.6, 1, 0.6)).Active(false), 1, 1));
  c.Child(At(TextBox("f1", -240, -470, 110, 40, "hungry", 24, Col(1, 0.75, 0.4)), 1, 1));

  // The touch rig: the steering wheel or the arrow buttons bottom left, the pedals bottom right.
  // Which steering shows follows the kit's control type (the pause menu's WHEEL and BUTTONS).
  const std::string rigPath = playscene::kRigCanvas;
  Node rig = Fill(Node("RigCanvas"));
  rig.Comp("TouchControls", {{"steeringWheel", rigPath + "/SteeringWheel"},
                             {"steerButtons", rigPath + "/SteerButtons"},
                             {"wheel", rigPath + "/SteeringWheel/Grip#Slider"},
                             {"wheelImage", rigPath + "/SteeringWheel/WheelImage"}});
  Node wheel = At(ImageBox("SteeringWheel", 40, 40, 320, 320, Col(0.1, 0.1, 0.12, 0)), 0, 0);
  wheel.Comp("Image", {{"raycastTarget", false}});
  // The wheel's picture (tools/hudart/steering_wheel.py), turned with the steering.
  Node picture("WheelImage");
  picture.Comp("UIRect", Rect(320, 320));
  picture.Comp("Image", {{"sprite", "hud_steering_wheel"}, {"raycastTarget", false}});
  wheel.Child(std::move(picture));
  // The grip across the wheel: drag it left or right to turn; let go and the wheel comes back.
  Node grip("Grip");
  grip.Comp("UIRect", Rect(300, 90));
  grip.Comp("Image", {{"color", Col(0.85, 0.85, 0.88, 0)}});  // the wheel picture shows the turn
  grip.Comp("Slider", {{"minValue", -1}, {"maxValue", 1}, {"value", 0},
                       {"onValueChanged", J::array({{{"target", rigPath + "#TouchControls"}, {"op", "Steer"}}})}});
  grip.Comp("PointerEvents", {{"entries", J::array({{{"event", "PointerUp"},
                                                      {"calls", J::array({{{"target", rigPath + "#TouchControls"}, {"op", "ReleaseWheel"}}})}}})}});
  wheel.Child(std::move(grip));
  rig.Child(std::move(wheel));
  Node arrows = At(Node("SteerButtons"), 0, 0);
  arrows.Active(false);
  arrows.Pos({40, 40, 0});
  arrows.Comp("UIRect", Rect(360, 170));
  arrows.Child(At(Hold(Button("SteerLeft", 0, 0, 170, 170, "<", Col(0.2, 0.2, 0.24, 0.8), 60), rigPath, "LeftDown", "LeftUp"), 0, 0));
  arrows.Child(At(Hold(Button("SteerRight", 190, 0, 170, 170, ">", Col(0.2, 0.2, 0.24, 0.8), 60), rigPath, "RightDown", "RightUp"), 0, 0));
  rig.Child(std::move(arrows));
  rig.Child(At(Hold(Button("Handbrake", -450, 40, 160, 110, "P", Col(0.5, 0.12, 0.1, 0.85), 44), rigPath, "HandbrakeDown", "HandbrakeUp"), 1, 0));
  rig.Child(At(Hold(Button("Brake", -250, 40, 180, 200, "BRAKE", Col(0.25, 0.25, 0.28, 0.85), 28), rigPath, "BrakeDown", "BrakeUp"), 1, 0));
  rig.Child(At(Hold(Button("Accelerate", -40, 40, 190, 260, "GAS", Col(0.2, 0.45, 0.2, 0.85), 32), rigPath, "GasDown", "GasUp"), 1, 0));
  c.Child(std::move(rig));
  return c;
}

// The wash bay's buttons finish the wash (ButtonsControl); the washed body is the first truck's
// cab, as the wash cutscene films it.
Node WashButtons(const HudOptions& o) {
  Node wash = Fill(Node("WashButtons"));
  const std::string finish = std::string(playscene::kWashButtons) + "#ButtonsControl";
  wash.Comp("ButtonsControl", {{"ButtonRef", o.controller},
                               {"Truck", o.washedBody},
                               {"WashingParticles", o.washingParticles},
                               {"PlayerClean", o.cleanMaterial}});
  auto finishButton = [&](const char* name, double x, const char* label, J color) {
    Node b = At(Button(name, x, 140, 320, 120, label, color, 44).Active(false), 0.5, 0);
    b.Comp("Button", {{"onClick", J::array({{{"target", finish}, {"op", "LevelComplete"}}})}});
    return b;
  };
  wash.Child(finishButton("Wash", -200, "WASH", Col(0.15, 0.45, 0.8, 0.95)));
  wash.Child(finishButton("Rinse", 200, "RINSE", Col(0.1, 0.6, 0.7, 0.95)));
  return wash;
}

// The weather choice: a button per weather, its mark when chosen, and the advert confirmation.
Node WeatherPanel() {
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
  return Panel("Weather", 900, 600, "WEATHER", Col(1, 0.85, 0.3), std::move(w));
}

// A full-screen panel hides the mission banners while it shows; over a level that stands still
// (pause, level end) the window reuses one picture of the scene behind it.
Node FullScreen(Node panel, const HudOptions& o, bool stillScene) {
  J banners = J::array();
  for (std::size_t k = 0; k < o.banners.size(); ++k) banners.push_back(playscene::LevelBanner(static_cast<int>(k)));
  panel.Comp("FullScreenPanel", {{"hidden", banners}, {"stillScene", stillScene}});
  return panel;
}

// The pause, level-complete, level-failed, warning and no-internet panels.
void AddMessagePanels(Node& canvas, const HudOptions& o) {
  {
    std::vector<Node> b;
    b.push_back(On(Button("Resume", 0, 160, 420, 90, "RESUME", Col(0.15, 0.55, 0.2, 0.95), 36), "Resume"));
    b.push_back(On(Button("RestartLevel", 0, 50, 420, 90, "RESTART", Col(0.2, 0.3, 0.55, 0.95), 36), "RestartLevel"));
    b.push_back(On(Button("home", 0, -60, 420, 90, "MAIN MENU", Col(0.3, 0.3, 0.34, 0.95), 36), "home"));
    b.push_back(TextBox("ControlsLabel", 0, -145, 420, 40, "CONTROLS", 26));
    // The chosen control type is lit underneath (the pause panel's ChoiceMark follows the store).
    auto mark = [] {
      Node m = ImageBox("Mark", 0, 0, 0, 10, Col(1, 0.83, 0.25, 1));
      m.Active(false);
      m.Comp("UIRect", {{"anchorMin", Arr({0, 0})}, {"anchorMax", Arr({1, 0})}, {"pivot", Arr({0.5, 1})}, {"size", Arr({-20, 10})}});
      m.Comp("Image", {{"raycastTarget", false}});
      return m;
    };
    b.push_back(On(Button("ControlSteering", -110, -210, 200, 80, "WHEEL", Col(0.12, 0.14, 0.18, 0.95), 28).Child(mark()), "ControlSteering"));
    b.push_back(On(Button("ControlTouch", 110, -210, 200, 80, "BUTTONS", Col(0.12, 0.14, 0.18, 0.95), 28).Child(mark()), "ControlTouch"));
    if (o.music) {
      b.push_back(MusicSwitch(true, 0, -295, 240, 70, 24));
      b.push_back(MusicSwitch(false, 0, -295, 240, 70, 24));
    }
    Node pause = FullScreen(Panel("PausePanel", 700, 700, "PAUSED", Col(1, 0.85, 0.3), std::move(b)), o, true);
    pause.Comp("ChoiceMark", {{"key", "control"}, {"marks", J::array({kPauseWindow + "ControlSteering/Mark", kPauseWindow + "ControlTouch/Mark"})}});
    canvas.Child(std::move(pause));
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
    canvas.Child(FullScreen(Panel("LevelCompletePanel", 900, 640, "LEVEL COMPLETE", Col(0.4, 1, 0.45), std::move(win2)), o, true));
  }

  {
    std::vector<Node> win3;
    win3.push_back(TextBox("Message", 0, 60, 700, 80, "The cargo did not make it.", 32));
    win3.push_back(On(Button("RestartLevel", -150, -120, 260, 90, "RESTART", Col(0.2, 0.3, 0.55, 0.95), 32), "RestartLevel"));
    win3.push_back(On(Button("home", 150, -120, 260, 90, "MENU", Col(0.3, 0.3, 0.34, 0.95), 32), "home"));
    canvas.Child(FullScreen(Panel("LevelFail", 800, 500, "LEVEL FAILED", Col(1, 0.35, 0.3), std::move(win3)), o, true));
  }

  {
    std::vector<Node> w4;
    w4.push_back(TextBox("Text", 0, 20, 700, 140, "Fuel is low. Refuel before the tank runs dry.", 32));
    w4.push_back(Button("Close", 0, -130, 240, 80, "OK", Col(0.3, 0.3, 0.34, 0.95), 32));
    canvas.Child(FullScreen(Panel("Warning", 800, 420, "WARNING", Col(1, 0.7, 0.2), std::move(w4)), o, false));
  }

  {
    std::vector<Node> w5;
    w5.push_back(TextBox("Message", 0, 20, 700, 140, "This needs an internet connection. Please connect and try again.", 30));
    // The panel closes itself: it is shown by the advert skip, whose buttons work again then.
    Node close = Button("Close", 0, -130, 240, 80, "OK", Col(0.3, 0.3, 0.34, 0.95), 32);
    close.Comp("Button", {{"onClick", J::array({{{"target", std::string(playscene::kNoInternet) + "#ClosePanel"}, {"op", "Close"}}})}});
    w5.push_back(std::move(close));
    Node panel = Panel("NoInternet", 800, 420, "NO INTERNET", Col(1, 0.5, 0.4), std::move(w5));
    panel.Comp("ClosePanel");
    canvas.Child(FullScreen(std::move(panel), o, false));
  }
}

}  // namespace

// Registers the bases that Button and ToggleButton refer to by name. Size and colour here are
// defaults that Button overrides; ToggleButton overrides the size and keeps this colour. On also
// recognises a toggle by the name HudToggle, so renaming that template means changing the test
// there.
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
  Node canvas(playscene::kCanvas);
  // Expand: the whole reference area is always on screen, and the anchored groups move out to
  // the edges of a wider or taller window.
  canvas.Comp("CanvasScaler", {{"referenceResolution", Arr({kW, kH})}, {"screenMatchMode", "Expand"}});
  // Keeps the balance shown in the level current (the level-complete panel's total line).
  canvas.Comp("CashManager", {{"cashTexts", J::array({std::string(playscene::kTotalScore)})}});

  Node hudRoot = Fill(Node("HUD"));
  hudRoot.Child(ControlsGroup(o));
  for (std::size_t k = 0; k < o.banners.size(); ++k) {
    Node banner = At(Node("Level" + std::to_string(k)), 0.5, 1);
    banner.Active(false).Pos({0, -120, 0});
    banner.Comp("UIRect", Rect(1000, 70));
    banner.Comp("Image", {{"color", Col(0.05, 0.08, 0.14, 0.7)}});
    banner.Child(Label(o.banners[k], 30));
    hudRoot.Child(std::move(banner));
  }
  canvas.Child(std::move(hudRoot));

  canvas.Child(At(On(Button("Startengine", 0, 180, 440, 120, "START ENGINE", Col(0.15, 0.55, 0.2, 0.95), 44).Active(false), "StartEngine"), 0.5, 0));

  Node cut = Fill(Node("Cutscenepanel"));
  cut.Active(false);
  auto bar = [](const char* name, double edge) {
    Node b = ImageBox(name, 0, 0, 0, 120, Col(0, 0, 0, 1));
    b.Comp("UIRect", {{"anchorMin", Arr({0, edge})}, {"anchorMax", Arr({1, edge})}, {"pivot", Arr({0.5, edge})}});
    return b;
  };
  cut.Child(bar("LetterboxTop", 1));
  cut.Child(bar("LetterboxBottom", 0));
  cut.Child(At(TextBox("Title", 40, -20, 760, 80, "CARGO RUN", 40, Col(1, 0.85, 0.3)), 0, 1));
  canvas.Child(std::move(cut));

  canvas.Child(At(On(Button("SkipAd", -40, 38, 300, 84, "SKIP  (AD)", Col(0.85, 0.55, 0.1, 0.95), 30).Active(false), "SkipScene"), 1, 0));
  canvas.Child(At(On(Button("SkipWait", -390, 38, 260, 84, "SKIP", Col(0.3, 0.3, 0.34, 0.95), 30).Active(false), "Skip_infewSeconds"), 1, 0));

  if (o.city) canvas.Child(WashButtons(o));
  canvas.Child(FullScreen(WeatherPanel(), o, false));
  AddMessagePanels(canvas, o);

  Node loading = Fill(Node("Loading"));
  loading.Active(false);
  loading.Comp("Image", {{"color", Col(0.04, 0.06, 0.1, 1)}});
  // The label centred in its box.
  Node loadingText("Text");
  loadingText.Pos({0, -380, 0});
  loadingText.Comp("UIRect", Rect(800, 80));
  loadingText.Child(Label("LOADING...", 48));
  loading.Child(std::move(loadingText));
  canvas.Child(std::move(loading));

  Node black = Fill(Node("Black"));  // drawn last: the cover for cuts
  black.Active(false);
  black.Comp("Image", {{"color", Col(0, 0, 0, 1)}});
  canvas.Child(std::move(black));
  return canvas;
}

}  // namespace worldgen
