// Cost of one 1/60 s step of a chain of standing tiles while its front topples: with PhysicsWorld,
// with the scene layer (objects, Rigidbody, BoxCollider, OnTriggerEnter), and with the same scene
// written against Bullet directly. The chain is 100, 1,000 or 10,000 tiles
// long; each measured step comes when 10 to 20 tiles have been pushed (steps 61-120 after the
// first push), so only the standing count differs between the sizes.
//
// BM_StandingStep: a step with nothing moving, the cost of the standing tiles alone.
// Figures: time per step; "awake" = bodies Bullet simulated in the measured steps (mean);
// "new_per_step" = operator new calls per measured step (our layer and the chain's own code);
// "bullet_allocs_per_step" = Bullet's allocations per measured step that reached the system heap
// (its broadphase makes a proxy and tree nodes whenever a body is re-inserted or comes to rest;
// the physics module keeps freed blocks for reuse);
// "setup_ms" = building the scene once.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/core/AllocationCounter.h"
#include "bench/core/AllocationHook.cpp.inc"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kHalfThick = 0.05f, kHalfHeight = 0.5f, kHalfWidth = 0.25f;
constexpr float kSpacing = 0.5f;
constexpr float kMass = 5.0f;
constexpr float kForce = 95.0f;
constexpr float kFriction = 0.6f;
constexpr int kWarmSteps = 60;
constexpr int kMeasuredSteps = 60;

// Bullet allocates through its own hook, served by the physics module's kept blocks; what of it
// reaches the system heap is counted there, apart from operator new.
long long BulletAllocations() { return platform::GetBulletHeapStats().systemAllocations; }

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The chain through PhysicsWorld, playing the game's push rule on its trigger entries.
class LayerChain {
 public:
  explicit LayerChain(int count) {
    platform::BodyDef floor;
    floor.halfExtents = {static_cast<float>(count) * kSpacing * 0.5f + 10, 0.5f, 10};
    floor.kinematic = true;
    floor.friction = kFriction;
    floor.pose.position = {static_cast<float>(count) * kSpacing * 0.5f, -0.5f, 0};
    world_.CreateBody(floor);
    for (int i = 0; i < count; ++i) {
      platform::BodyDef tile;
      tile.halfExtents = {kHalfThick, kHalfHeight, kHalfWidth};
      tile.center = {0, kHalfHeight, 0};
      tile.mass = kMass;
      tile.friction = kFriction;
      tile.kinematic = true;
      tile.trigger = true;
      tile.pose.position = {static_cast<float>(i) * kSpacing, 0, 0};
      const platform::BodyId id = world_.CreateBody(tile);
      tiles_.push_back(id);
      home_.push_back(tile.pose);
      if (indexOf_.size() <= id.index) indexOf_.resize(id.index + 1, -1);
      indexOf_[id.index] = i;
    }
    pushed_.assign(static_cast<size_t>(count), 0);
    pushedList_.reserve(static_cast<size_t>(count));
  }

  void Settle() {
    for (int i = 0; i < 5; ++i) world_.Step();
  }
  void Start() { Push(0, {1, 0, 0}); }
  void Step() {
    world_.Step();
    for (const platform::TriggerEntry& e : world_.TriggerEntries()) {
      const int i = indexOf_[e.trigger.index];
      if (i < 0 || pushed_[static_cast<size_t>(i)]) continue;
      const platform::Vector3 d = world_.GetPose(e.trigger).position - world_.GetPose(e.other).position;
      Push(i, {d.x, 0, d.z});
    }
  }
  int Awake() const { return world_.GetStats().awakeBodies; }
  void Reset() {
    for (int i : pushedList_) {
      world_.SetMode(tiles_[static_cast<size_t>(i)], true, true);
      world_.SetPose(tiles_[static_cast<size_t>(i)], home_[static_cast<size_t>(i)]);
      pushed_[static_cast<size_t>(i)] = 0;
    }
    pushedList_.clear();
  }

 private:
  void Push(int i, platform::Vector3 direction) {
    const platform::BodyId tile = tiles_[static_cast<size_t>(i)];
    pushed_[static_cast<size_t>(i)] = 1;
    pushedList_.push_back(i);
    world_.SetMode(tile, false, false);
    const platform::Vector3 at = world_.GetPose(tile).position + platform::Vector3(0, 4 * kHalfHeight, 0);
    world_.ApplyForceAtPoint(tile, platform::Normalize(direction) * kForce, at);
  }

  platform::PhysicsWorld world_;
  std::vector<platform::BodyId> tiles_;
  std::vector<platform::Pose> home_;
  std::vector<int> indexOf_;
  std::vector<char> pushed_;
  std::vector<int> pushedList_;
};

// What a careful direct use of Bullet does: one body per tile switched between a sleeping
// kinematic trigger and a dynamic solid by remove/add, bounding boxes refreshed for active bodies
// only, trigger entries by diffing the manifolds' penetrating pairs, the broadphase rebuilt once
// after the scene is made. With `naive`, tiles stay in DISABLE_DEACTIVATION and every box is
// refreshed each step (Bullet's defaults for kinematic bodies).

class PlainChain {
 public:
  enum : int { kStatic = 1, kTile = 2, kTrigger = 4 };

  PlainChain(int count, bool naive) : naive_(naive) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(naive);
    tileShape_.setMargin(0.01f);
    const float length = static_cast<float>(count) * kSpacing;
    floorShape_ = std::make_unique<btBoxShape>(btVector3(length * 0.5f + 10, 0.5f, 10));
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, floorShape_.get());
    floorInfo.m_startWorldTransform.setIdentity();
    floorInfo.m_startWorldTransform.setOrigin(btVector3(length * 0.5f, -0.5f, 0));
    floorInfo.m_friction = kFriction;
    floor_ = std::make_unique<btRigidBody>(floorInfo);
    world_.addRigidBody(floor_.get(), kStatic, kTile);
    for (int i = 0; i < count; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tileShape_);
      info.m_startWorldTransform.setIdentity();
      info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i) * kSpacing, kHalfHeight, 0));
      info.m_friction = kFriction;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.2f;
      tiles_.push_back(std::make_unique<btRigidBody>(info));
      tiles_.back()->setUserIndex(i);
      home_.push_back(info.m_startWorldTransform);
      MakeTrigger(i);
    }
    pushed_.assign(static_cast<size_t>(count), 0);
    pushedList_.reserve(static_cast<size_t>(count));
    touching_.reserve(64);
    before_.reserve(64);
  }
  ~PlainChain() {
    for (auto& t : tiles_) world_.removeRigidBody(t.get());
    world_.removeRigidBody(floor_.get());
  }

  void Settle() {
    for (int i = 0; i < 5; ++i) world_.stepSimulation(kStep, 1, kStep);
    broadphase_.optimize();
  }
  void Start() { Push(0, btVector3(1, 0, 0)); }
  void Step() {
    world_.stepSimulation(kStep, 1, kStep);
    touching_.clear();
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (a->hasContactResponse()) std::swap(a, b);
      if (a->hasContactResponse()) continue;
      bool inside = false;
      for (int p = 0; p < manifold->getNumContacts() && !inside; ++p)
        inside = manifold->getContactPoint(p).getDistance() < 0;
      if (inside)
        touching_.push_back(static_cast<uint64_t>(a->getUserIndex()) << 32 | static_cast<uint32_t>(b->getUserIndex()));
    }
    std::sort(touching_.begin(), touching_.end());
    for (uint64_t key : touching_) {
      if (std::binary_search(before_.begin(), before_.end(), key)) continue;
      const int i = static_cast<int>(key >> 32), other = static_cast<int>(static_cast<uint32_t>(key));
      if (pushed_[static_cast<size_t>(i)] || other < 0) continue;
      btVector3 d = tiles_[static_cast<size_t>(i)]->getWorldTransform().getOrigin() -
                    tiles_[static_cast<size_t>(other)]->getWorldTransform().getOrigin();
      d.setY(0);
      Push(i, d.normalized());
    }
    std::swap(touching_, before_);
  }
  int Awake() const {
    int n = 0;
    for (const auto& t : tiles_) n += (t->isActive() && !t->isStaticOrKinematicObject()) ? 1 : 0;
    return n;
  }
  void Reset() {
    for (int i : pushedList_) {
      MakeTrigger(i);
      pushed_[static_cast<size_t>(i)] = 0;
    }
    pushedList_.clear();
    before_.clear();
  }

 private:
  void MakeTrigger(int i) {
    btRigidBody* b = tiles_[static_cast<size_t>(i)].get();
    if (b->isInWorld()) world_.removeRigidBody(b);
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->setWorldTransform(home_[static_cast<size_t>(i)]);
    b->setInterpolationWorldTransform(home_[static_cast<size_t>(i)]);
    b->forceActivationState(naive_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_.addRigidBody(b, kTrigger, kTile);
  }
  void Push(int i, const btVector3& direction) {
    btRigidBody* b = tiles_[static_cast<size_t>(i)].get();
    pushed_[static_cast<size_t>(i)] = 1;
    pushedList_.push_back(i);
    world_.removeRigidBody(b);
    b->setCollisionFlags(b->getCollisionFlags() &
                         ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE));
    btVector3 inertia;
    tileShape_.calculateLocalInertia(kMass, inertia);
    b->setMassProps(kMass, inertia);
    b->updateInertiaTensor();
    b->forceActivationState(ACTIVE_TAG);
    b->setDeactivationTime(0);
    world_.addRigidBody(b, kTile, kStatic | kTile | kTrigger);
    // Two tile heights above the foot, as the game pushes.
    const btVector3 at = b->getWorldTransform().getOrigin() + btVector3(0, 3 * kHalfHeight, 0);
    b->applyForce(direction * kForce, at - b->getCenterOfMassPosition());
  }

  bool naive_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape tileShape_{btVector3(kHalfThick, kHalfHeight, kHalfWidth)};
  std::unique_ptr<btBoxShape> floorShape_;
  std::unique_ptr<btRigidBody> floor_;
  std::vector<std::unique_ptr<btRigidBody>> tiles_;
  std::vector<btTransform> home_;
  std::vector<char> pushed_;
  std::vector<int> pushedList_;
  std::vector<uint64_t> touching_, before_;
};

// Adds what the scene layer does per step: following every collider's transform version,
// writing moved bodies back, calling OnTriggerEnter.

class BenchTile : public platform::ComponentT<BenchTile> {
 public:
  platform::Rigidbody* rigid = nullptr;
  platform::BoxCollider* box = nullptr;
  platform::Vector3 home{0.0f};
  bool pushed = false;
  std::vector<BenchTile*>* pushedList = nullptr;

  void Push(const platform::Vector3& direction) {
    pushed = true;
    pushedList->push_back(this);
    rigid->SetIsKinematic(false);
    box->SetIsTrigger(false);
    rigid->AddForceAtPosition(platform::Normalize(direction) * kForce,
                              transform().position() + platform::Vector3(0, 4 * kHalfHeight, 0));
  }
  void OnTriggerEnter(platform::Collider& other) override {
    if (pushed || !other.gameObject().CompareTag("Domino")) return;
    const platform::Vector3 d = transform().position() - other.transform().position();
    Push({d.x, 0, d.z});
  }
  void Reset() {
    pushed = false;
    rigid->SetIsKinematic(true);
    box->SetIsTrigger(true);
    transform().SetLocalPosition(home);
    transform().SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
  }
};

class SceneChain {
 public:
  explicit SceneChain(int count) {
    using namespace platform;
    Scene& scene = runtime_.activeScene();
    GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({static_cast<float>(count) * kSpacing * 0.5f, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({static_cast<float>(count) * kSpacing + 20, 1, 20});
    GameObject& pack = scene.CreateObject("Pack");
    for (int i = 0; i < count; ++i) {
      GameObject& o = scene.CreateObject("Tile", &pack);
      o.SetTag("Domino");
      o.transform().SetLocalPosition({static_cast<float>(i) * kSpacing, 0, 0});
      Rigidbody& rigid = o.AddComponent<Rigidbody>();
      rigid.SetMass(kMass);
      rigid.SetIsKinematic(true);
      BoxCollider& box = o.AddComponent<BoxCollider>();
      box.SetSize({2 * kHalfThick, 2 * kHalfHeight, 2 * kHalfWidth});
      box.SetCenter({0, kHalfHeight, 0});
      box.SetIsTrigger(true);
      BenchTile& tile = o.AddComponent<BenchTile>();
      tile.rigid = &rigid;
      tile.box = &box;
      tile.home = o.transform().localPosition();
      tile.pushedList = &pushed_;
      tiles_.push_back(&tile);
    }
    physics_ = &scene.Extension<PhysicsScene>();
    pushed_.reserve(static_cast<size_t>(count));
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) Step();
  }
  void Start() { tiles_[0]->Push({1, 0, 0}); }
  void Step() { physics_->FixedStep(platform::PhysicsWorld::kFixedStep); }
  int Awake() const { return physics_->world().GetStats().awakeBodies; }
  void Reset() {
    for (BenchTile* t : pushed_) t->Reset();
    pushed_.clear();
  }

 private:
  platform::Runtime runtime_;
  platform::PhysicsScene* physics_ = nullptr;
  std::vector<BenchTile*> tiles_;
  std::vector<BenchTile*> pushed_;
};

struct Plain : PlainChain {
  explicit Plain(int n) : PlainChain(n, false) {}
};
struct PlainNaive : PlainChain {
  explicit PlainNaive(int n) : PlainChain(n, true) {}
};

template <class Chain>
void BM_ChainFrontStep(benchmark::State& state) {
  // Same process-wide deactivation time as the layer's default for the plain chains.
  gDeactivationTime = 0.3f;
  const auto made = Clock::now();
  Chain chain(static_cast<int>(state.range(0)));
  chain.Settle();
  state.counters["setup_ms"] = Seconds(made, Clock::now()) * 1e3;

  double awake = 0, worst = 0;
  long long news = 0, bulletAllocations = 0;
  for (auto _ : state) {
    chain.Start();
    for (int i = 0; i < kWarmSteps; ++i) chain.Step();
    const long long newsBefore = bench::gAllocations, bulletBefore = BulletAllocations();
    const auto t0 = Clock::now();
    auto last = t0;
    for (int i = 0; i < kMeasuredSteps; ++i) {
      chain.Step();
      const auto now = Clock::now();
      worst = std::max(worst, Seconds(last, now));
      last = now;
    }
    const auto t1 = Clock::now();
    news += bench::gAllocations - newsBefore;
    bulletAllocations += BulletAllocations() - bulletBefore;
    state.SetIterationTime(Seconds(t0, t1) / kMeasuredSteps);
    awake += chain.Awake();
    chain.Reset();
    for (int i = 0; i < 3; ++i) chain.Step();  // the reset tiles settle back into the resting tree
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["awake"] = awake / n;
  state.counters["worst_step_us"] = worst * 1e6;  // the slowest single step over every iteration
  state.counters["new_per_step"] = static_cast<double>(news) / (n * kMeasuredSteps);
  state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletAllocations) / (n * kMeasuredSteps);
}

// Nothing moves: what a step costs per standing tile.
template <class Chain>
void BM_StandingStep(benchmark::State& state) {
  gDeactivationTime = 0.3f;
  Chain chain(static_cast<int>(state.range(0)));
  chain.Settle();
  for (auto _ : state) chain.Step();
}

BENCHMARK_TEMPLATE(BM_StandingStep, LayerChain)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_StandingStep, SceneChain)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_StandingStep, Plain)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_TEMPLATE(BM_ChainFrontStep, LayerChain)
    ->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChainFrontStep, SceneChain)
    ->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChainFrontStep, Plain)
    ->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChainFrontStep, PlainNaive)
    ->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
