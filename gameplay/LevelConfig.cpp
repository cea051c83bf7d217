/*
 * Binds the text keys of the authored level and theme records to their struct members, one key for
 * each field.
 */
#include "gameplay/LevelConfig.h"

#include "platform/render/RenderFields.h"

namespace Tarquel {

// Each key is a separate string, so renaming a member does not change it; content written under
// the old key stays readable only while the string here is kept.
void LevelConfig::Describe(platform::Fields<LevelConfig>& f) {
  f("levelNumber", &LevelConfig::levelNumber)("minDominoFallingForce", &LevelConfig::minDominoFallingForce)(
      "maxDominoFallingForce", &LevelConfig::maxDominoFallingForce)("backgroundTopColor", &LevelConfig::backgroundTopColor)(
      "backgroundBottomColor", &LevelConfig::backgroundBottomColor)("listDominoPackTemplate",
                                                                    &LevelConfig::listDominoPackTemplate);
}

void EnvironmentSelectionData::Describe(platform::Fields<EnvironmentSelectionData>& f) {
  f("environmentType", &EnvironmentSelectionData::environmentType)("groundTopMesh", &EnvironmentSelectionData::groundTopMesh)(
      "groundTopMaterial", &EnvironmentSelectionData::groundTopMaterial)(
      "groundBottomMesh", &EnvironmentSelectionData::groundBottomMesh)(
      "groundBottomMaterial", &EnvironmentSelectionData::groundBottomMaterial)("wallMesh", &EnvironmentSelectionData::wallMesh)(
      "wallMaterial", &EnvironmentSelectionData::wallMaterial);
}

}  // namespace Tarquel
