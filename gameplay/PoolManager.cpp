/*
 * Serves the in-game scene from one live instance: meshes and materials for the current
 * environment, and preview markers that are reused once inactive. Each mesh or material getter
 * hands a member pointer to one shared search, so the theme is read anew on every call. The marker
 * list grows by cloning the template when no entry is free, and reserving ahead prepares those
 * clones before play.
 */
#include "gameplay/PoolManager.h"

#include "gameplay/SceneSingleton.h"
#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"

namespace Tarquel {

platform::Ref<PoolManager> PoolManager::instance_;

void PoolManager::Describe(platform::Fields<PoolManager>& f) {
  f("markerTemplate", &PoolManager::markerTemplate)("listEnvironmentSelectionData",
                                                     &PoolManager::listEnvironmentSelectionData);
}

void PoolManager::Awake() {
  TakeSceneInstance(instance_, *this);
}

void PoolManager::OnDestroy() {
  ReleaseSceneInstance(instance_, *this);
}

template <class T>
T PoolManager::Lookup(T EnvironmentSelectionData::*field) const {
  // Value-initialised, so a theme without a record yields T's default; the loop has no early exit,
  // which is what lets a later record override an earlier one.
  T result{};
  const Tarquel::EnvironmentType current = IngameManager::EnvironmentType();
  for (const EnvironmentSelectionData& record : listEnvironmentSelectionData)
    if (record.environmentType == current) result = record.*field;
  return result;
}

platform::MeshPtr PoolManager::GetGroundTopMesh() const { return Lookup(&EnvironmentSelectionData::groundTopMesh); }
platform::MaterialPtr PoolManager::GetGroundTopMaterial() const {
  return Lookup(&EnvironmentSelectionData::groundTopMaterial);
}
platform::MeshPtr PoolManager::GetGroundBottomMesh() const { return Lookup(&EnvironmentSelectionData::groundBottomMesh); }
platform::MaterialPtr PoolManager::GetGroundBottomMaterial() const {
  return Lookup(&EnvironmentSelectionData::groundBottomMaterial);
}
platform::MeshPtr PoolManager::GetWallMesh() const { return Lookup(&EnvironmentSelectionData::wallMesh); }
platform::MaterialPtr PoolManager::GetWallMaterial() const { return Lookup(&EnvironmentSelectionData::wallMaterial); }

platform::GameObject* PoolManager::GetMarkerObject() {
  // Activity is tested through the hierarchy, so a marker under an inactive parent counts as free
  // too; null references are skipped but keep their slot.
  for (auto& marker : listMarkerObject)
    if (marker && !marker->activeInHierarchy()) return marker.get();
  const platform::Transform& t = markerTemplate->transform();
  platform::GameObject& copy = runtime().Instantiate(*markerTemplate, t.position(), t.rotation());
  copy.SetActive(false);
  listMarkerObject.push_back(&copy);
  return &copy;
}

void PoolManager::ReserveMarkers(int count) {
  if (!markerTemplate || count <= 0) return;
  listMarkerObject.reserve(static_cast<size_t>(count));
  // Asks only for the shortfall: with a count of 40, 12 markers pooled and 8 copies in reserve,
  // that is 20.
  runtime().ReserveCopies(*markerTemplate, count - static_cast<int>(listMarkerObject.size()) -
                                               runtime().ReservedCopies(*markerTemplate));
}

float PoolManager::GetMakerObjectSize() const {
  auto* renderer = markerTemplate->GetComponent<platform::MeshRenderer>();
  return renderer ? renderer->bounds().size().x : 0.0f;
}

}  // namespace Tarquel
