#pragma once
// The in-game scene's environment records (floor and wall dressing per theme) and the pool of
// aim-preview markers. A pooled marker is free exactly when it is inactive.
#include <vector>

#include "gameplay/LevelConfig.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

class PoolManager : public platform::ComponentT<PoolManager> {
 public:
  /// The live instance, or none; the newest copy wins, cleared on destruction.
  static PoolManager* Instance() { return instance_.get(); }

  platform::Ref<platform::GameObject> markerTemplate;  ///< its root carries a mesh renderer
  std::vector<EnvironmentSelectionData> listEnvironmentSelectionData;

  // The current environment's dressing; the last matching record wins, none when nothing matches.
  platform::MeshPtr GetGroundTopMesh() const;
  platform::MaterialPtr GetGroundTopMaterial() const;
  platform::MeshPtr GetGroundBottomMesh() const;
  platform::MaterialPtr GetGroundBottomMaterial() const;
  platform::MeshPtr GetWallMesh() const;
  platform::MaterialPtr GetWallMaterial() const;

  /// A free marker, still inactive; two calls without activating the first give the same marker.
  platform::GameObject* GetMarkerObject();
  /// Makes `count` markers ready when a level starts: copies kept out of play, taken by the pool
  /// as it grows, and room in its list.
  void ReserveMarkers(int count);
  /// The x size of the marker template's renderer bounds, read from the template itself.
  float GetMakerObjectSize() const;
  size_t markerPoolSize() const { return listMarkerObject.size(); }

  void Awake() override;
  void OnDestroy() override;
  static void Describe(platform::Fields<PoolManager>& f);

 private:
  template <class T>
  T Lookup(T EnvironmentSelectionData::*field) const;

  static platform::Ref<PoolManager> instance_;
  std::vector<platform::Ref<platform::GameObject>> listMarkerObject;
};

}  // namespace Tarquel
