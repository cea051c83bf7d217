#pragma once
// One scene: its root objects and its per-scene systems (such as the physics world).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class GameObject;
class Runtime;

/// A system that lives and dies with one scene; the runtime steps it at the fixed rate.
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
  /// One fixed step of `dt` scaled seconds, before the frame's updates.
  virtual void FixedStep(float dt) { (void)dt; }
};

class Scene {
 public:
  enum class Kind {
    Regular,     ///< loaded by name; ends at the next load
    Persistent,  ///< holds objects marked to survive loads
    Templates,   ///< out of play: its objects are never active, only copied
  };
  Scene(Runtime& runtime, std::string name, Kind kind);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Runtime& runtime() const { return runtime_; }
  /// Objects of a live scene can be active; a scene being built or a template scene is not live.
  bool isLive() const { return live_; }

  /// A new object, active itself, under `parent` or at the root; no component yet.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// A root object (or a path below it) by name; for tests and the runner, never for game code.
  GameObject* Find(std::string_view path) const;

  /// The extension of type T, made on first use.
  template <class T>
  T& Extension() {
    for (auto& e : extensions_)
      if (e.type == std::type_index(typeid(T))) return static_cast<T&>(*e.system);
    extensions_.push_back({std::type_index(typeid(T)), std::make_unique<T>(*this)});
    return static_cast<T&>(*extensions_.back().system);
  }
  template <class T>
  T* FindExtension() const {
    for (auto& e : extensions_)
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
    return nullptr;
  }
  void FixedStep(float dt);

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Transform;
  struct Slot {
    std::type_index type;
    std::unique_ptr<SceneExtension> system;
  };

  Runtime& runtime_;
  std::string name_;
  Kind kind_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Slot> extensions_;
};

/// Fills a new scene with its objects; the runtime awakes them once the scene goes live.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace platform
