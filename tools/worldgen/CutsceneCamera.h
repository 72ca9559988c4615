#pragma once
// The cameras of both play scenes' cutscenes: a camera travelling through its keys at one speed,
// turning from each key's look-at to the next one's on the way, so the subject stays in frame.
#include <string>
#include <vector>

#include "Json.h"

namespace worldgen {

struct CameraKey {
  V3 at;      // where the camera stands on reaching the key
  V3 lookAt;  // what it looks at there
};

// Gives `cam` its pose at the first key, the camera (`cameraFields`), an audio listener and the
// follower; adds the keys' markers K0..Kn and their look-at markers L0..Ln to `keys`, whose
// object path is `keysPath`. The camera covers the whole path in `seconds`.
void CutsceneCamera(Node& cam, Node& keys, const std::string& keysPath, const std::vector<CameraKey>& shot,
                    double seconds, J cameraFields);

}  // namespace worldgen
