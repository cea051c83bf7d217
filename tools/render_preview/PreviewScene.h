#pragma once
// Scenes drawn straight through the renderer, without scene objects: a level's field, the character
// shapes and the three particle effects. They show what the renderer does and give it a workload.
#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/Renderer.h"

namespace preview {

struct PreviewItem {
  platform::MeshPtr mesh;
  platform::MaterialPtr material;
  glm::mat4 model;
  bool castShadows = true;
};

struct PreviewScene {
  platform::SceneView view;
  platform::MaterialPtr background;
  std::vector<PreviewItem> items;
  std::vector<platform::ParticleSimulation> effects;
  int tiles = 0, coins = 0, obstacles = 0;

  /// Submits every item and effect to `renderer` for one frame.
  void Submit(platform::Renderer& renderer) const;
  /// Advances the effects by `dt` seconds.
  void Step(float dt);
};

/// "field": 300 tiles, 20 coins, 10 obstacles, floor and walls, seen from the start position.
/// "characters": every character shape in a grid. "particles": smoke, sparkle and confetti.
/// `screen` sets the camera's viewport.
bool MakePreviewScene(std::string_view name, platform::MeshLibrary& meshes, glm::ivec2 screen, PreviewScene& out);

/// The field's camera: behind the start, looking along +z and down at the field.
platform::CameraView FieldCamera(glm::ivec2 screen);

}  // namespace preview
