#pragma once
// Named shared meshes and materials that content refers to by name. The application fills it from
// the authored asset file and provides it on the runtime.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class AssetLibrary {
 public:
  void AddMesh(const std::string& name, MeshPtr mesh) { meshes_[name] = std::move(mesh); }
  void AddMaterial(const std::string& name, MaterialPtr material) { materials_[name] = std::move(material); }
  /// The shared asset, or none.
  MeshPtr FindMesh(std::string_view name) const {
    auto it = meshes_.find(std::string(name));
    return it == meshes_.end() ? nullptr : it->second;
  }
  MaterialPtr FindMaterial(std::string_view name) const {
    auto it = materials_.find(std::string(name));
    return it == materials_.end() ? nullptr : it->second;
  }
  size_t meshCount() const { return meshes_.size(); }
  size_t materialCount() const { return materials_.size(); }

 private:
  std::unordered_map<std::string, MeshPtr> meshes_;
  std::unordered_map<std::string, MaterialPtr> materials_;
};

}  // namespace platform
