/*
 * Turns a list of camera keys into marker nodes and a follower on the camera, summing the straight
 * distances between keys so that the length of the path sets the speed.
 */
#include "CutsceneCamera.h"

#include <algorithm>
#include <cmath>

namespace worldgen {

namespace {
constexpr double kDegrees = 180 / 3.14159265358979323846;
constexpr double kSlowest = 0.1;  // m/s, a camera that all but stands
}  // namespace

void CutsceneCamera(Node& cam, Node& keys, const std::string& keysPath, const std::vector<CameraKey>& shot,
                    double seconds, J cameraFields) {
  J stops = J::array(), looks = J::array();
  double length = 0;
  for (std::size_t i = 0; i < shot.size(); ++i) {
    const std::string k = std::to_string(i);
    keys.Child(Marker("K" + k, shot[i].at));
    keys.Child(Marker("L" + k, shot[i].lookAt));
    stops.push_back(keysPath + "/K" + k);
    looks.push_back(keysPath + "/L" + k);
    if (i > 0) {
      const V3 d = shot[i].at - shot[i - 1].at;
      length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
  }
  // Needs at least one key. Pitch is positive looking down: an offset of (0, -1, 1) gives yaw 0
  // and pitch 45.
  const V3 d = shot[0].lookAt - shot[0].at;
  const double yaw = std::atan2(d.x, d.z) * kDegrees;
  const double pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * kDegrees;
  cam.Pos(shot[0].at).Rot({pitch, yaw, 0});
  cam.Comp("Camera", std::move(cameraFields));
  cam.Comp("AudioListener");
  // A 10 m path in 5 s gives 2 m/s; a single key has length 0 and gets kSlowest if seconds is
  // positive.
  cam.Comp("WaypointFollower", {{"waypoints", stops},
                                {"lookAt", looks},
                                {"speed", seconds > 0 ? std::max(kSlowest, length / seconds) : 1.0},
                                {"faceTravelDirection", false}});
}

}  // namespace worldgen
