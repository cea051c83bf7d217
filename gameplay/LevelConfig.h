#pragma once
// The authored records of a level and of an environment theme.
#include <vector>

#include "gameplay/IngameState.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Tarquel {

/// One level: its number, the range of its domino pushing force, its background gradient and its packs.
struct LevelConfig {
  int levelNumber = 1;
  float minDominoFallingForce = 80;
  float maxDominoFallingForce = 110;
  platform::Color backgroundTopColor{1, 1, 1, 1};
  platform::Color backgroundBottomColor{1, 1, 1, 1};
  /// Pack templates in authored order; each root carries a DominoPackController.
  std::vector<platform::Ref<platform::GameObject>> listDominoPackTemplate;

  int LevelNumber() const { return levelNumber; }
  float MinDominoFallingForce() const { return minDominoFallingForce; }
  float MaxDominoFallingForce() const { return maxDominoFallingForce; }
  platform::Color BackgroundTopColor() const { return backgroundTopColor; }
  platform::Color BackgroundBottomColor() const { return backgroundBottomColor; }
  const std::vector<platform::Ref<platform::GameObject>>& ListDominoPackTemplate() const { return listDominoPackTemplate; }

  static void Describe(platform::Fields<LevelConfig>& f);
};

/// The floor and wall dressing of one theme; meshes and materials are shared assets.
struct EnvironmentSelectionData {
  Tarquel::EnvironmentType environmentType = GREEN;
  platform::MeshPtr groundTopMesh;
  platform::MaterialPtr groundTopMaterial;
  platform::MeshPtr groundBottomMesh;
  platform::MaterialPtr groundBottomMaterial;
  platform::MeshPtr wallMesh;
  platform::MaterialPtr wallMaterial;

  Tarquel::EnvironmentType EnvironmentType() const { return environmentType; }
  platform::MeshPtr GroundTopMesh() const { return groundTopMesh; }
  platform::MaterialPtr GroundTopMaterial() const { return groundTopMaterial; }
  platform::MeshPtr GroundBottomMesh() const { return groundBottomMesh; }
  platform::MaterialPtr GroundBottomMaterial() const { return groundBottomMaterial; }
  platform::MeshPtr WallMesh() const { return wallMesh; }
  platform::MaterialPtr WallMaterial() const { return wallMaterial; }

  static void Describe(platform::Fields<EnvironmentSelectionData>& f);
};

}  // namespace Tarquel

template <>
struct platform::EnumNames<Tarquel::EnvironmentType> {
  static constexpr const char* names[] = {"GREEN", "BLUE", "GRAY", "YELLOW", "RED"};
};
template <>
struct platform::EnumNames<Tarquel::IngameState> {
  static constexpr const char* names[] = {"Ingame_Playing", "Ingame_Revive", "Ingame_GameOver", "Ingame_CompletedLevel"};
};
