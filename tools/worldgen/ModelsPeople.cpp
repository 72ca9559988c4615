// People: the driver, the three companions seated in the cab and standing figures for the
// streets, yards and cutscenes. Every figure keeps the scenes' "Person" convention: the head's
// centre 1.66 m above the origin, so a seated figure posed where the old block stood sits on the
// cab seat (its hips at 0.91 m), and a standing one has its origin on the ground.
#include "Models.h"

namespace worldgen::models {
namespace {

enum class Hair { Short, Ponytail, Long, Bald, Cap };

struct PersonLook {
  Rgb skin, hair, top, legs, shoes;
  Hair style;
  bool beard = false, glasses = false, vest = false;  // vest: a high-visibility one over the top
  double build = 1.0;                                // shoulder width factor
};

enum class Pose { Standing, Driving, Seated };

void BuildPerson(Model& m, const PersonLook& p, Pose pose) {
  const int skin = Solid(m, "Skin", p.skin, 0.7);
  const int hair = Solid(m, "Hair", p.hair, 0.9);
  const int top = Solid(m, "Top", p.top, 0.85);
  const int legs = Solid(m, "Trousers", p.legs, 0.9);
  const int shoes = Solid(m, "Shoes", p.shoes, 0.6);
  const int eye = Solid(m, "Eyes", {0.08, 0.07, 0.07}, 0.3);
  const int white = Solid(m, "EyeWhite", {0.85, 0.84, 0.8}, 0.3);
  const int lips = Solid(m, "Lips", Shade(p.skin, 0.7), 0.6);
  const double sh = 0.19 * p.build;  // half the shoulder width
  const bool seated = pose != Pose::Standing;
  const double hip = seated ? 0.91 : 0.95;

  const int body = m.AddNode("Body");
  Shaper b(m, body, top);
  // Torso: a rounded chest tapering to the waist, the hips below.
  b.Push();
  b.Move({0, hip + 0.05, seated ? -0.03 : 0}).Turn({seated ? -6.0 : 0.0, 0, 0});
  b.Size({1, 1, 0.62});
  b.Lathe({{0, 0}, {0.16, 0.02}, {0.17, 0.2}, {sh * 0.95, 0.42}, {sh, 0.5}, {sh * 0.6, 0.56}, {0.07, 0.6}}, 12);
  b.Pop();
  // Only the top's colour is on the body node, so a scene dresses a figure by overriding that
  // node's one material; the vest, hips and neck are nodes of their own.
  if (p.vest) {
    const int hv = Solid(m, "HiVis", {0.9, 0.75, 0.1}, 0.8);
    Shaper v(m, m.AddNode("Vest"), hv);
    v.Push();
    v.Move({0, hip + 0.15, seated ? -0.03 : 0}).Size({1.06, 1, 0.68});
    v.Lathe({{0.17, 0}, {0.18, 0.1}, {sh * 0.97, 0.34}, {sh * 0.8, 0.42}}, 12);
    v.Pop();
  }
  Shaper hips(m, m.AddNode("Hips"), legs);
  hips.Ellipsoid({0, hip, seated ? 0.02 : 0}, {0.17, 0.1, 0.12}, 10, 6);

  // Head on its neck, turned by the scenes through the node.
  const int head = m.AddNode("Head", -1, {0, 1.55, 0.01});
  Shaper h(m, head, skin);
  h.Ellipsoid({0, 0.11, 0}, {0.092, 0.118, 0.105}, 14, 10);
  h.Limb({0, hip + 0.58 - 1.55, 0}, {0, hip + 0.68 - 1.55, 0.01}, 0.05, 0.05, 8);  // neck
  h.Ellipsoid({0, 0.105, 0.1}, {0.016, 0.024, 0.022}, 6, 4);  // nose
  for (int side = -1; side <= 1; side += 2) {
    h.Ellipsoid({side * 0.092, 0.11, 0.0}, {0.014, 0.028, 0.02}, 6, 4);  // ears
    h.Mat(white).Ellipsoid({side * 0.035, 0.135, 0.088}, {0.018, 0.011, 0.01}, 6, 4);
    h.Mat(eye).Ellipsoid({side * 0.035, 0.135, 0.095}, {0.008, 0.008, 0.006}, 5, 3);
    h.Mat(hair).Box({side * 0.035, 0.16, 0.097}, {0.035, 0.008, 0.01});  // brows
    h.Mat(skin);
  }
  h.Mat(lips).Box({0, 0.06, 0.096}, {0.04, 0.01, 0.012});
  h.Mat(hair);
  switch (p.style) {
    case Hair::Short:
      h.Ellipsoid({0, 0.15, -0.012}, {0.098, 0.095, 0.108}, 12, 6);
      break;
    case Hair::Ponytail:
      h.Ellipsoid({0, 0.15, -0.012}, {0.1, 0.1, 0.11}, 12, 6);
      h.Limb({0, 0.17, -0.11}, {0, 0.0, -0.15}, 0.04, 0.025, 6);
      break;
    case Hair::Long:
      h.Ellipsoid({0, 0.15, -0.012}, {0.102, 0.1, 0.112}, 12, 6);
      h.Box({0, 0.02, -0.05}, {0.2, 0.24, 0.1}, 0.04);
      break;
    case Hair::Bald:
      for (int side = -1; side <= 1; side += 2) h.Ellipsoid({side * 0.075, 0.1, -0.03}, {0.03, 0.05, 0.07}, 6, 4);
      break;
    case Hair::Cap: {
      const int cap = Solid(m, "Cap", Shade(p.top, 0.8), 0.8);
      h.Ellipsoid({0, 0.09, -0.02}, {0.096, 0.09, 0.1}, 10, 5);
      h.Mat(cap).Ellipsoid({0, 0.17, -0.005}, {0.1, 0.07, 0.11}, 12, 6);
      h.Box({0, 0.17, 0.12}, {0.17, 0.015, 0.1});
      break;
    }
  }
  if (p.beard) h.Mat(hair).Ellipsoid({0, 0.045, 0.055}, {0.08, 0.06, 0.06}, 10, 5);
  if (p.glasses) {
    const int frame = Solid(m, "Glasses", {0.1, 0.1, 0.1}, 0.4);
    h.Mat(frame);
    for (int side = -1; side <= 1; side += 2) h.Box({side * 0.037, 0.135, 0.103}, {0.045, 0.03, 0.006});
    h.Box({0, 0.14, 0.103}, {0.03, 0.006, 0.006});
  }

  // Arms from the shoulders: on the wheel, resting on the thighs, or hanging.
  for (int side = -1; side <= 1; side += 2) {
    const V3 shoulder{side * (sh + 0.02), hip + 0.47, 0};
    V3 elbow, hand;
    if (pose == Pose::Driving) {
      elbow = {side * (sh + 0.05), hip + 0.22, 0.2};
      hand = {side * 0.17, hip + 0.33, 0.52};
    } else if (pose == Pose::Seated) {
      elbow = {side * (sh + 0.03), hip + 0.2, 0.1};
      hand = {side * 0.14, hip + 0.08, 0.33};
    } else {
      elbow = {side * (sh + 0.04), hip + 0.2, 0.02};
      hand = {side * (sh + 0.03), hip - 0.06, 0.06};
    }
    Shaper a(m, m.AddNode(side < 0 ? "ArmL" : "ArmR"), top);
    a.Limb(shoulder, elbow, 0.05, 0.045, 8);
    a.Limb(elbow, hand, 0.042, 0.035, 8);
    a.Mat(skin).Ellipsoid(hand, {0.035, 0.045, 0.05}, 8, 5);
    Shaper l(m, m.AddNode(side < 0 ? "LegL" : "LegR"), legs);
    const V3 hipJoint{side * 0.09, hip, 0};
    const V3 knee = seated ? V3{side * 0.11, hip + 0.03, 0.45} : V3{side * 0.1, 0.5, 0.01};
    const V3 ankle = seated ? V3{side * 0.12, hip - 0.43, 0.5} : V3{side * 0.1, 0.08, 0};
    l.Limb(hipJoint, knee, 0.075, 0.055, 8);
    l.Limb(knee, ankle, 0.055, 0.04, 8);
    l.Mat(shoes).Box(ankle + V3{0, -0.04, 0.06}, {0.1, 0.08, 0.25}, 0.035);
  }
}

}  // namespace

void AddPeopleModels(std::vector<ModelSpec>& out) {
  const Rgb fair{0.86, 0.68, 0.54}, olive{0.72, 0.54, 0.4}, brown{0.5, 0.35, 0.25}, dark{0.36, 0.25, 0.18};
  // The driver and the three companions, each with their own face, hair and clothes; each
  // companion seated for the cab and standing for the menu's companion stage.
  out.push_back({"driver", 3000, [=](Model& m) {
                   BuildPerson(m, {fair, {0.3, 0.2, 0.12}, {0.85, 0.85, 0.82}, {0.18, 0.2, 0.3}, {0.12, 0.1, 0.09}, Hair::Short},
                               Pose::Driving);
                 }});
  const std::vector<PersonLook> companions = {
      {olive, {0.12, 0.08, 0.05}, {0.75, 0.16, 0.14}, {0.15, 0.18, 0.3}, {0.5, 0.5, 0.52}, Hair::Ponytail, false, false, false, 0.9},
      {brown, {0.1, 0.08, 0.06}, {0.25, 0.55, 0.3}, {0.35, 0.3, 0.22}, {0.3, 0.2, 0.12}, Hair::Cap, true},
      {fair, {0.65, 0.63, 0.6}, {0.9, 0.78, 0.25}, {0.25, 0.25, 0.28}, {0.15, 0.12, 0.1}, Hair::Bald, false, true, false, 1.1}};
  for (std::size_t k = 0; k < companions.size(); ++k) {
    const PersonLook look = companions[k];
    const std::string name = "companion" + std::to_string(k);
    out.push_back({name, 3000, [=](Model& m) { BuildPerson(m, look, Pose::Seated); }});
    out.push_back({name + "_standing", 3000, [=](Model& m) { BuildPerson(m, look, Pose::Standing); }});
  }
  out.push_back({"person_worker", 3000, [=](Model& m) {
                   BuildPerson(m, {dark, {0.08, 0.06, 0.05}, {0.3, 0.35, 0.45}, {0.2, 0.22, 0.3}, {0.15, 0.12, 0.1}, Hair::Short, false,
                                   false, true},
                               Pose::Standing);
                 }});
  out.push_back({"person_walker", 3000, [=](Model& m) {
                   BuildPerson(m, {fair, {0.45, 0.3, 0.15}, {0.3, 0.45, 0.7}, {0.3, 0.3, 0.33}, {0.7, 0.7, 0.7}, Hair::Long, false,
                                   false, false, 0.9},
                               Pose::Standing);
                 }});
  out.push_back({"person_farmer", 3000, [=](Model& m) {
                   BuildPerson(m, {olive, {0.35, 0.3, 0.25}, {0.55, 0.25, 0.2}, {0.25, 0.3, 0.45}, {0.25, 0.18, 0.1}, Hair::Cap, true},
                               Pose::Standing);
                 }});
}

}  // namespace worldgen::models
