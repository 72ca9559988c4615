#pragma once
// Drives a sky material that mixes two six-sided skies, and keeps the scene's environment
// lighting and reflections in step with it: every frame it pushes tint, exposure, rotation, blend
// amount, blend mode and colour inversion into the mixing material, asks for the environment
// lighting to be recomputed, and re-renders a dedicated sky-only reflection probe whose result
// becomes the scene's custom reflection.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"

namespace truck {

class SkyboxBlender : public Component {
 public:
  enum class BlendMode { Linear = 0, Smoothstep = 1, Maximum = 2, Add = 3, Substract = 4, Multiply = 5 };
  enum class ProbeResolution { _16 = 0, _32 = 1, _64 = 2, _128 = 3, _256 = 4, _512 = 5, _1024 = 6, _2048 = 7 };
  static constexpr const char* kProbeObjectName = "Skybox Blender Reflection Probe";
  // Where a newly made probe object is placed, world m: far from anything it could see.
  static constexpr Vec3 kProbePosition{0, -1000, 0};

  // --- scene data ---
  std::shared_ptr<Material> skyBox1, skyBox2, blendedSkybox;
  float exposure = 1;
  float rotation = 0;  // degrees about the vertical
  Color tint{1, 1, 1, 1};
  float invertColors = 0;  // [0, 1]
  BlendMode blendMode = BlendMode::Linear;
  float blend = 0;  // [0, 1], 0 shows skyBox1
  bool bindOnStart = true;
  bool updateLightingOnStart = true, updateLightingEveryFrame = true;
  bool updateReflectionsOnStart = true, updateReflectionsEveryFrame = true;
  ProbeResolution reflectionResolution = ProbeResolution::_128;

  // --- state ---
  Ref<ReflectionProbe> probeComponent;
  Ref<GameObject> probeObject;
  std::shared_ptr<Texture> blendedCubemap;
  int renderId = -1;

  void BindTextures();
  void UpdateBlendedMaterialParameters();
  void UpdateLighting();
  void UpdateReflections();
  void UpdateReflectionProbe();
  void CreateReflectionProbe();
  static int GetProbeResolution(ProbeResolution probeResolution);  // px
  static int GetBlendModeIndex(BlendMode blendMode);

  void Awake() override;
  void Update() override;
};

}  // namespace truck
