/*
 * Drives each frame in a fixed order and owns what outlives it: the scenes, the update and start
 * lists, copies made ahead and a graveyard of destroyed items. Objects enter through scene
 * builders or Instantiate, which copies a tree detached, attaches it and only then wakes it.
 * Destroy delivers the closing callbacks, clears the raw pointers kept in the lists and hands
 * ownership to the graveyard. That memory is released at the end of Frame or when a scene unloads,
 * so a component can be destroyed while its own Update is running.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Copies of a template tree: old object or component -> its copy, and every copied reference.
class TreeCopy final : public detail::CopyContext {
 public:
  // Only records the reference: its target may not have been cloned yet, so the rebinding waits
  // for Resolve.
  void Note(void* ref, const Object* target, void (*rebind)(void*, Object*)) override {
    notes_.push_back({ref, target, rebind});
  }
  void Map(const Object* from, Object* to) { map_[from] = to; }
  void Resolve() {
    for (const auto& n : notes_) {
      // A target outside the copied tree has no entry, so that reference keeps pointing at the
      // original.
      auto it = map_.find(n.target);
      if (it != map_.end()) n.rebind(n.ref, it->second);
    }
  }

 private:
  struct NoteEntry {
    void* ref;
    const Object* target;
    void (*rebind)(void*, Object*);
  };
  std::vector<NoteEntry> notes_;
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace

Runtime::Runtime() : tasks_(time_) {
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", Scene::Kind::Persistent);
  templates_ = std::make_unique<Scene>(*this, "Templates", Scene::Kind::Templates);
  active_ = std::make_unique<Scene>(*this, "", Scene::Kind::Regular);
  // The Scene constructor makes only persistent scenes live, so this one is switched on by hand.
  // It lets activeScene() be used before StartScene has run.
  active_->live_ = true;
  updaters_.reserve(4096);
  startQueue_.reserve(1024);
  // Both lists need the room because RunStarts swaps them.
  startBatch_.reserve(1024);
}

// Active and persistent objects go through Destroy while their scenes still exist, so their
// callbacks can run. The graveyard is emptied before the scenes go, since buried objects still
// belong to one.
Runtime::~Runtime() {
  UnloadActiveScene();
  while (!persistent_->roots_.empty()) Destroy(*persistent_->roots_.back());
  tasks_.StopAll();
  FreeGraveyard();
  templates_.reset();
  persistent_.reset();
  active_.reset();
}

void Runtime::StartScene(const std::string& name) {
  auto it = scenes_.builders_.find(name);
  if (it == scenes_.builders_.end()) {
    LogError("start: no scene named '" + name + "' is registered");
    return;
  }
  auto scene = std::make_unique<Scene>(*this, name, Scene::Kind::Regular);
  // The builder fills a scene that is not live yet, while the old one is still in place;
  // ActivateScene then unloads the old one.
  it->second(*scene);
  ActivateScene(std::move(scene));
}

// Climbs to the topmost ancestor first, so passing a child moves its whole tree.
void Runtime::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (&root->scene() == persistent_.get()) return;
  auto owned = root->DetachFromParent();
  if (!owned) return;
  root->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

namespace {
// Copies a single object without children or components; CopyDetached adds those and sets the
// active flag and parent.
std::unique_ptr<GameObject> CloneTree(const GameObject& source, Scene& scene, TreeCopy& copy) {
  auto clone = std::make_unique<GameObject>(scene, source.name());
  clone->SetTag(source.tag());
  clone->SetLayer(source.layer());
  copy.Map(&source, clone.get());
  const Transform& t = source.transform();
  clone->transform().SetLocalPose(t.localPosition(), t.localRotation(), t.localScale());
  return clone;
}
}  // namespace

GameObject& Runtime::Instantiate(const GameObject& source, Transform* parent, Scene* scene) {
  GameObject& copy = CopyTree(source, parent, scene);
  WakeCopy(copy);
  return copy;
}

GameObject& Runtime::Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
  // Placed before it wakes, so that Awake sees the final pose.
  GameObject& copy = CopyTree(source, parent, nullptr);
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  WakeCopy(copy);
  return copy;
}

void Runtime::WakeCopy(GameObject& copy) {
  // A copy that is inactive itself or sits under an inactive parent gets no callback here.
  if (copy.activeSelf_ && copy.ParentActive()) {
    copy.SetActiveInHierarchyFlags(true);
    copy.DeliverActivation();
  }
}

GameObject& Runtime::CopyTree(const GameObject& source, Transform* parent, Scene* scene) {
  // A parent decides the scene, even when another one is passed. Under a persistent parent the
  // copy is therefore made fresh, because reserved copies serve only the active scene.
  Scene& target = parent ? parent->gameObject().scene() : (scene ? *scene : *active_);
  std::unique_ptr<GameObject> root = TakeReservedCopy(source, target);
  if (!root) root = CopyDetached(source, target);
  GameObject& result = *root;
  if (parent) {
    result.AttachTo(&parent->gameObject(), std::move(root));
  } else {
    target.roots_.push_back(std::move(root));
  }
  result.transform().MarkDirty();
  return result;
}

std::unique_ptr<GameObject> Runtime::CopyDetached(const GameObject& source, Scene& target) {
  TreeCopy copy;

  // Objects first, so that every reference has somewhere to point; then components.
  struct Pair {
    const GameObject* from;
    GameObject* to;
  };
  std::vector<Pair> pairs;
  std::unique_ptr<GameObject> root = CloneTree(source, target, copy);
  root->activeSelf_ = source.activeSelf_;
  pairs.push_back({&source, root.get()});
  // The list grows while it is walked, hence indices. A root with children A and B, where A has a
  // child C, yields root, A, B, C.
  for (size_t i = 0; i < pairs.size(); ++i) {
    for (const auto& child : pairs[i].from->children_) {
      std::unique_ptr<GameObject> c = CloneTree(*child, target, copy);
      c->activeSelf_ = child->activeSelf_;
      c->parent_ = pairs[i].to;
      pairs.push_back({child.get(), c.get()});
      pairs[i].to->children_.push_back(std::move(c));
    }
  }
  // Set only while components are cloned. It points at a local of this call, so it must be cleared
  // before returning.
  detail::CurrentCopyContext() = &copy;
  for (const Pair& p : pairs) {
    for (const auto& component : p.from->components_) {
      if (!component->IsAlive()) continue;
      std::unique_ptr<Component> c = component->Clone();
      c->owner_ = p.to;
      copy.Map(component.get(), c.get());
      p.to->components_.push_back(std::move(c));
    }
  }
  detail::CurrentCopyContext() = nullptr;
  copy.Resolve();
  // Runs after Resolve, so the hook sees references already pointing into the copy. For a reserved
  // copy this happens when it is reserved, not when it is taken.
  for (const Pair& p : pairs)
    for (const auto& c : p.to->components_) c->OnCopied();
  return root;
}

void Runtime::ReserveCopies(const GameObject& source, int count) {
  if (count <= 0 || !source.IsAlive()) return;
  Reserved& reserved = reservedCopies_[&source];
  // The map is keyed by address, so a differing life token means the waiting copies came from an
  // earlier object and are dropped.
  if (reserved.source.lock() != source.LifeToken()) {
    reserved.copies.clear();
    reserved.source = source.LifeToken();
  }
  reserved.copies.reserve(reserved.copies.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) reserved.copies.push_back(CopyDetached(source, *active_));
  // Taken copies join the scene's roots: room for every copy still waiting.
  size_t waiting = 0;
  // Counts every template's waiting copies: with 10 roots, 8 copies of one template and 4 of
  // another, room is made for 22.
  for (const auto& [from, r] : reservedCopies_) waiting += r.copies.size();
  active_->roots_.reserve(active_->roots_.size() + waiting);
}

int Runtime::ReservedCopies(const GameObject& source) const {
  auto it = reservedCopies_.find(&source);
  if (it == reservedCopies_.end() || it->second.source.lock() != source.LifeToken()) return 0;
  return static_cast<int>(it->second.copies.size());
}

// Returning null makes CopyTree fall back to a fresh copy.
std::unique_ptr<GameObject> Runtime::TakeReservedCopy(const GameObject& source, const Scene& target) {
  if (&target != active_.get() || reservedCopies_.empty()) return nullptr;
  auto it = reservedCopies_.find(&source);
  if (it == reservedCopies_.end() || it->second.copies.empty()) return nullptr;
  if (it->second.source.lock() != source.LifeToken()) {
    it->second.copies.clear();
    return nullptr;
  }
  std::unique_ptr<GameObject> copy = std::move(it->second.copies.back());
  it->second.copies.pop_back();
  return copy;
}

namespace {
void CallOnDestroy(GameObject& object) {
  // Indices and a fresh size() keep the walk valid if OnDestroy appends to the list. Components
  // that never awoke get no OnDestroy.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.IsAlive() && c.awoken()) c.OnDestroy();
  }
  for (size_t i = 0; i < object.children().size(); ++i) CallOnDestroy(*object.children()[i]);
}
}  // namespace

void Runtime::Destroy(GameObject& object) {
  if (!object.IsAlive()) return;
  if (object.activeInHierarchy_) {
    object.SetActiveInHierarchyFlags(false);
    object.DeliverDeactivation();
    // A handler run by the deactivation may have destroyed this object already; the nested call
    // then did all the work.
    if (!object.IsAlive()) return;
  }
  // Marked dead before OnDestroy runs, so that no reference reaches it from there on.
  std::vector<GameObject*> tree{&object};
  for (size_t i = 0; i < tree.size(); ++i)
    for (const auto& child : tree[i]->children_) tree.push_back(child.get());
  for (GameObject* o : tree) o->Kill();
  CallOnDestroy(object);
  // Comes after the OnDestroy calls so that tasks started or registrations made there are cleared
  // too, before the memory can be freed.
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      tasks_.StopOwnedBy(c.get());
      UnregisterFromUpdate(*c);
      DropFromStartQueue(*c);
      c->Kill();
    }
  }
  if (auto owned = object.DetachFromParent()) Bury(std::move(owned));
}

void Runtime::Destroy(Component& component) {
  if (!component.IsAlive()) return;
  GameObject& owner = component.gameObject();
  tasks_.StopOwnedBy(&component);
  // Only a component that received OnEnable gets OnDisable, which keeps the two paired.
  if (component.onEnableDelivered_) {
    component.onEnableDelivered_ = false;
    UnregisterFromUpdate(component);
    component.OnDisable();
  }
  DropFromStartQueue(component);
  component.Kill();
  if (component.awoken_) component.OnDestroy();
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      Bury(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Runtime::RegisterForUpdate(Component& c) {
  // A slot of zero or more means already registered, so a repeated call adds no duplicate.
  if (c.updateSlot_ >= 0 || !c.HasUpdate()) return;
  c.updateSlot_ = static_cast<int>(updaters_.size());
  updaters_.push_back(&c);
}

void Runtime::UnregisterFromUpdate(Component& c) {
  if (c.updateSlot_ < 0) return;
  // Leaves a hole instead of erasing, because RunUpdates may be walking the list and other
  // components' slots must stay right.
  updaters_[static_cast<size_t>(c.updateSlot_)] = nullptr;
  c.updateSlot_ = -1;
  ++updaterHoles_;
}

void Runtime::DropFromStartQueue(Component& c) {
  // A component queued after this frame's starts and destroyed in the same frame is freed at its
  // end, before the next frame's starts would read the queue.
  if (!c.queuedForStart_) return;
  c.queuedForStart_ = false;
  std::erase(startQueue_, &c);
}

void Runtime::QueueStart(Component& c) {
  // The queued flag prevents duplicates, and the started flag limits Start to one run per
  // component.
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

void Runtime::Bury(std::unique_ptr<GameObject> object) { graveyardObjects_.push_back(std::move(object)); }
void Runtime::Bury(std::unique_ptr<Component> component) { graveyardComponents_.push_back(std::move(component)); }

void Runtime::FreeGraveyard() {
  // Freed only between frames, when no call of theirs can still be on the stack.
  while (!graveyardObjects_.empty() || !graveyardComponents_.empty()) {
    // Moved to locals so that anything buried by a destructor lands in the emptied members and is
    // freed by the next round.
    auto objects = std::move(graveyardObjects_);
    auto components = std::move(graveyardComponents_);
    graveyardObjects_.clear();
    graveyardComponents_.clear();
  }
}

void Runtime::RunStarts() {
  while (!startQueue_.empty()) {
    // Starts queued during the batch go into the other list and run in the next round of the same
    // frame: if A's Start queues B, the batches are A, then B.
    startBatch_.swap(startQueue_);
    for (Component* c : startBatch_) {
      // One destroyed by an earlier Start in this batch is still listed, but only buried, so it
      // can be read.
      if (!c->IsAlive()) continue;
      c->queuedForStart_ = false;
      // A component disabled since it was queued is passed over; its cleared flag lets QueueStart
      // accept it again.
      if (c->started_ || !c->onEnableDelivered_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

void Runtime::RunUpdates() {
  // The size is read each turn, so components added during the pass are reached; those not yet
  // started wait for the next frame.
  for (size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (c != nullptr && c->started_) c->Update();
  }
  // Closes the holes once no index is in use, keeping the order. A, hole, C becomes A, C, and C's
  // slot changes from 2 to 1.
  if (updaterHoles_ > 0) {
    size_t out = 0;
    for (Component* c : updaters_) {
      if (c == nullptr) continue;
      c->updateSlot_ = static_cast<int>(out);
      updaters_[out++] = c;
    }
    updaters_.resize(out);
    updaterHoles_ = 0;
  }
}

void Runtime::FixedSteps() {
  constexpr int kMaxStepsPerFrame = 4;
  constexpr double kSlack = 1e-6;
  fixedAccumulator_ += time_.deltaTime();
  int steps = 0;
  // The slack lets a sum that rounding left just short of a step still count, which can leave a
  // tiny negative remainder, zeroed below. An accumulated 2.5 steps runs two and keeps 0.5; 10
  // steps runs four, and the remaining 6 are cut to 1.
  while (fixedAccumulator_ + kSlack >= Time::kFixedDeltaTime && steps < kMaxStepsPerFrame) {
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    persistent_->FixedStep(Time::kFixedDeltaTime);
    active_->FixedStep(Time::kFixedDeltaTime);
    ++steps;
  }
  // A long stall is not made up for: the simulation slows rather than spiral.
  if (steps == kMaxStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, Time::kFixedDeltaTime);
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Runtime::UnloadActiveScene() {
  if (!active_) return;
  reservedCopies_.clear();  // never awoken: nothing to call on them
  while (!active_->roots_.empty()) Destroy(*active_->roots_.back());
  // Must happen before the caller replaces the scene that the buried objects belong to.
  FreeGraveyard();
}

void Runtime::ActivateScene(std::unique_ptr<Scene> scene) {
  UnloadActiveScene();
  active_ = std::move(scene);
  scenes_.activeName_ = active_->name();
  active_->live_ = true;
  // Callbacks may add or remove roots, so the walk uses a snapshot. All flags are set before the
  // first callback, and the Refs built next let roots destroyed by an earlier callback be skipped.
  std::vector<GameObject*> roots;
  for (auto& r : active_->roots_) roots.push_back(r.get());
  for (GameObject* r : roots) r->SetActiveInHierarchyFlags(r->activeSelf_);
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs)
    if (r && r->activeInHierarchy_) r->DeliverActivation();
}

void Runtime::ProcessSceneLoads() {
  if (!scenes_.pendingPlain_.empty()) {
    // Taken and cleared before building, so a LoadScene made by the builder or an Awake is kept
    // for the next frame. A pending asynchronous load does not advance in this frame.
    const std::string name = std::move(scenes_.pendingPlain_);
    scenes_.pendingPlain_.clear();
    auto scene = std::make_unique<Scene>(*this, name, Scene::Kind::Regular);
    scenes_.builders_[name](*scene);
    ActivateScene(std::move(scene));
    return;
  }
  if (!scenes_.asyncOp_) return;
  // Spread over frames so a loading screen shows its progress: build, settle, activate.
  auto& op = *scenes_.asyncOp_;
  switch (scenes_.asyncStep_++) {
    case 0: {
      scenes_.staged_ = std::make_unique<Scene>(*this, scenes_.pendingAsync_, Scene::Kind::Regular);
      scenes_.builders_[scenes_.pendingAsync_](*scenes_.staged_);
      op.progress = 0.5f;
      break;
    }
    case 1: op.progress = 0.9f; break;
    default: {
      // The request is cleared before activation so that an Awake can begin a new asynchronous
      // load without it being wiped; this local keeps the old operation alive to be marked done.
      auto keep = scenes_.asyncOp_;
      scenes_.asyncOp_.reset();
      scenes_.pendingAsync_.clear();
      ActivateScene(std::move(scenes_.staged_));
      keep->progress = 1.0f;
      keep->isDone = true;
      break;
    }
  }
}

void Runtime::NotifySuspend() {
  for (auto& fn : onSuspend) fn();
}

// Starts precede updates, so a component started here is updated in the same frame. Loads come
// after drawing and the end-of-frame tasks, which therefore still see the old scene.
void Runtime::Frame(double realSeconds) {
  time_.BeginFrame(realSeconds);
  input_.BeginFrame();
  if (eventSource) eventSource(*this);
  input_.EndEvents();
  FixedSteps();
  RunStarts();
  RunUpdates();
  tasks_.ResumeAfterUpdate();
  if (render) render(*this);
  tasks_.ResumeEndOfFrame();
  ProcessSceneLoads();
  FreeGraveyard();
}

}  // namespace platform
