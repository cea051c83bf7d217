#pragma once
// What the renderer draws of a runtime: the enabled renderers, cameras, lights and particle
// systems of every live scene, and the meshes and named materials they share. It lives with the
// runtime's persistent scene, so it outlives every scene load and every component.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"

namespace platform {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Runtime;

class RenderWorld final : public SceneExtension {
 public:
  explicit RenderWorld(Scene& scene) { (void)scene; }
  /// The world of `runtime`, made on first use (headless runs have one too: cameras project there).
  static RenderWorld& Of(Runtime& runtime);

  MeshLibrary& meshes() { return meshes_; }
  /// The material asset named `name`, or none.
  MaterialPtr FindMaterial(const std::string& name) const;
  /// Names `material` as a shared asset (replacing an earlier one of that name).
  void AddMaterial(const std::string& name, MaterialPtr material);

  /// The first enabled camera tagged "MainCamera", else the first enabled camera; none without one.
  Camera* mainCamera() const;
  /// The first enabled light, or none.
  Light* sun() const;
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  /// Room for `renderers` and `particles` more than are enabled now, so that enabling that many
  /// later (pooled copies taken in play) does not grow the lists.
  void ReserveMore(std::size_t renderers, std::size_t particles) {
    renderers_.reserve(renderers_.size() + renderers);
    particles_.reserve(particles_.size() + particles);
  }

  // Components add themselves when enabled and leave when disabled.
  void Add(MeshRenderer& r) { Insert(renderers_, r); }
  void Remove(MeshRenderer& r) { Erase(renderers_, r); }
  void Add(Camera& c) { Insert(cameras_, c); }
  void Remove(Camera& c) { Erase(cameras_, c); }
  void Add(Light& l) { Insert(lights_, l); }
  void Remove(Light& l) { Erase(lights_, l); }
  void Add(ParticleSystem& p) { Insert(particles_, p); }
  void Remove(ParticleSystem& p) { Erase(particles_, p); }

 private:
  template <class T>
  static void Insert(std::vector<T*>& list, T& item) {
    for (T* x : list)
      if (x == &item) return;
    list.push_back(&item);
  }
  // Order is kept: the first camera and the first light are the ones that count.
  template <class T>
  static void Erase(std::vector<T*>& list, T& item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == &item) {
        list.erase(it);
        return;
      }
  }

  MeshLibrary meshes_;
  std::unordered_map<std::string, MaterialPtr> materials_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace platform
