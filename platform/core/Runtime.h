#pragma once
// Owns the frame: time, input, scenes, timed tasks and the order in which they run.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  TaskScheduler& tasks() { return tasks_; }

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  /// Where authored templates live, out of play.
  Scene& templates() { return *templates_; }

  /// Platform services owned by the application (store, audio, clock, ...), handed to the
  /// components through the runtime so tests can provide their own.
  template <class T>
  void Provide(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  /// The provided service of type T, or none.
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Makes `name` the active scene now (the application's first scene; tests).
  void StartScene(const std::string& name);

  /// Moves a root object out of its scene so that scene loads keep it.
  void DontDestroyOnLoad(GameObject& object);

  /// Deep copy of `source` and its components into `scene` (the active one by default), under
  /// `parent` or at the root. References inside the copied tree point into the copy; others stay.
  /// Components of an active copy are awoken and enabled inside this call.
  GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr, Scene* scene = nullptr);
  GameObject& Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

  /// Makes `count` more copies of `source` now and keeps them out of play, never awoken, for the
  /// active scene: its next Instantiate calls of `source` (as many) take one of them instead of
  /// copying, so a pool that grows during play finds the memory made when its level started.
  /// `source` must not change in between (templates do not); unused copies end with the scene.
  /// Lists that a copy joins when it is enabled (the render lists) are the caller's to reserve.
  void ReserveCopies(const GameObject& source, int count);
  /// Copies of `source` made ahead and not yet taken.
  int ReservedCopies(const GameObject& source) const;

  /// Destroys at once: OnDisable and OnDestroy run in this call, children included.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  /// One frame of `realSeconds`: events, fixed steps, updates, tasks, render, end of frame, load.
  void Frame(double realSeconds);

  /// Called at the start of each frame to feed input (SDL events or a script).
  std::function<void(Runtime&)> eventSource;
  /// Draws the frame (3D scene, then the interface); absent when headless.
  std::function<void(Runtime&)> render;
  /// Called when the application goes to the background or quits (the store saves here).
  std::vector<std::function<void()>> onSuspend;

  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  void NotifySuspend();

  /// Every live component in update order, for the headless report.
  template <class Fn>
  void ForEachComponent(Fn&& fn) {
    ForEachIn(*persistent_, fn);
    ForEachIn(*active_, fn);
  }

  // Called by GameObject and Component.
  void RegisterForUpdate(Component& c);
  void UnregisterFromUpdate(Component& c);
  void QueueStart(Component& c);
  void Bury(std::unique_ptr<GameObject> object);
  void Bury(std::unique_ptr<Component> component);

 private:
  template <class Fn>
  static void ForEachIn(Scene& scene, Fn& fn) {
    std::vector<GameObject*> stack;
    for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (auto& c : o->components_)
        if (c->IsAlive()) fn(*c);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  /// The copied tree attached where it belongs, not yet awoken.
  GameObject& CopyTree(const GameObject& source, Transform* parent, Scene* scene);
  /// A fresh copy of `source` for `target`, attached nowhere.
  std::unique_ptr<GameObject> CopyDetached(const GameObject& source, Scene& target);
  /// A copy made ahead for `target`, or none.
  std::unique_ptr<GameObject> TakeReservedCopy(const GameObject& source, const Scene& target);
  /// Awakes and enables a copy that is active in its hierarchy.
  void WakeCopy(GameObject& copy);
  void RunStarts();
  void DropFromStartQueue(Component& c);
  void RunUpdates();
  void FixedSteps();
  void ProcessSceneLoads();
  void ActivateScene(std::unique_ptr<Scene> scene);
  void UnloadActiveScene();
  void FreeGraveyard();

  Time time_;
  Input input_;
  SceneManager scenes_;
  TaskScheduler tasks_;
  std::unique_ptr<Scene> persistent_, templates_, active_;
  std::vector<Component*> updaters_;
  std::vector<Component*> startQueue_, startBatch_;
  std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::unordered_map<std::type_index, void*> services_;
  struct Reserved {
    std::weak_ptr<char> source;  // the template's life: a new object at its address is another template
    std::vector<std::unique_ptr<GameObject>> copies;
  };
  std::unordered_map<const GameObject*, Reserved> reservedCopies_;  // all for the active scene
  double fixedAccumulator_ = 0;
  int updaterHoles_ = 0;
  bool quit_ = false;
};

}  // namespace platform
