#include "platform/core/TaskScheduler.h"

#include <array>
#include <cstddef>
#include <exception>
#include <new>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

// ---- Coroutine frame pool --------------------------------------------------------------------
// Frames are recycled by size class; blocks (carved from slabs) are never given back to the system,
// so a game that keeps starting the same kinds of task reaches a steady state without heap allocation.
//
// The pool is the one process-wide piece of the task system, by necessity and safely: a frame is
// allocated when a task body is called, before any scheduler has it (a task is lazy, and may be
// made, awaited or dropped without ever reaching a runtime), so there is no runtime to ask; and the
// pool holds only spare blocks that name nothing, so a block freed by one runtime's tasks and
// reused by the next carries no state across. Like the rest of the engine it is single-threaded.
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
constexpr std::size_t kSlabBlocks = 64;

struct FreeBlock {
  FreeBlock* next;
};
std::array<FreeBlock*, kClasses> gFreeLists{};
std::array<std::size_t, kClasses> gFreeCounts{};
std::size_t gLastFrameSize = 0;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

void AddSlab(std::size_t c, std::size_t blocks) {
  const std::size_t block = (c + 1) * kGranule;
  auto* slab = static_cast<std::byte*>(::operator new(block * blocks));
  for (std::size_t i = blocks; i-- > 0;) {
    auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
    b->next = gFreeLists[c];
    gFreeLists[c] = b;
  }
  gFreeCounts[c] += blocks;
}
}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
  gLastFrameSize = size;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  // A class that runs dry grows by a slab at once: when a chain of tiles topples, each starting
  // its tasks, the pool reaches the heap once per slab rather than once per task.
  if (gFreeLists[c] == nullptr) AddSlab(c, kSlabBlocks);
  FreeBlock* block = gFreeLists[c];
  gFreeLists[c] = block->next;
  --gFreeCounts[c];
  return block;
}

void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = gFreeLists[c];
  gFreeLists[c] = block;
  ++gFreeCounts[c];
}

namespace detail {
std::size_t& LastTaskFrameSize() { return gLastFrameSize; }
}  // namespace detail

void TaskFrameNeeds::Add(std::size_t frameSize, std::size_t count) {
  if (frameSize == 0 || count == 0) return;
  const std::size_t c = ClassOf(frameSize);
  if (c >= kClasses) return;  // a large frame always comes from the heap
  for (auto& need : needs_)
    if (need.first == c) {
      need.second += count;
      return;
    }
  needs_.push_back({c, count});
}

void TaskFrameNeeds::Reserve() const {
  // One slab per short class, of what is missing, so that the pool holds the summed count free.
  for (const auto& [c, count] : needs_)
    if (gFreeCounts[c] < count) AddSlab(c, count - gFreeCounts[c]);
}

std::size_t TaskFrameNeeds::FreeFrames(std::size_t frameSize) {
  const std::size_t c = ClassOf(frameSize);
  return c < kClasses ? gFreeCounts[c] : 0;
}

void Task::promise_type::unhandled_exception() {
  LogError("a timed task threw; the game raises no errors of its own");
  std::terminate();
}

namespace detail {
void SuspendTask(TaskRecord* record, std::coroutine_handle<> current, WaitKind kind, double seconds) {
  PLATFORM_ASSERT(record != nullptr);
  record->scheduler->Suspend(record, current, kind, seconds);
}
}  // namespace detail

bool TaskHandle::IsRunning() const { return scheduler_ != nullptr && scheduler_->IsRunning(index_, generation_); }

void TaskHandle::Stop() {
  if (scheduler_ != nullptr) scheduler_->Stop(index_, generation_);
}

// ---- Scheduler -------------------------------------------------------------------------------

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {
  // Room for the tasks of a busy scene made up front, so that a burst of them during play
  // (a row of tiles all pushed at once) finds its records ready.
  constexpr uint32_t kInitialRecords = 512;
  for (uint32_t i = 0; i < kInitialRecords; ++i) {
    records_.emplace_back();
    free_.push_back(kInitialRecords - 1 - i);
  }
  waiting_.reserve(2048);
  endOfFrame_.reserve(256);
  current_.reserve(2048);
  kept_.reserve(2048);
}

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
  Task::Handle h = task.Release();
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  TaskRecord& record = records_[index];
  record.root = h;
  record.current = h;
  record.owner = owner;
  record.scheduler = this;
  record.index = index;
  record.live = true;
  record.running = false;
  record.cancelRequested = false;
  h.promise().record = &record;
  if (owner) ++owner->taskCount_;
  ++running_;
  const uint32_t generation = record.generation;
  Resume(index);
  return TaskHandle(this, index, generation);
}

bool TaskScheduler::IsRunning(uint32_t index, uint32_t generation) const {
  return index < records_.size() && records_[index].live && records_[index].generation == generation &&
         !records_[index].cancelRequested;
}

void TaskScheduler::Stop(uint32_t index, uint32_t generation) {
  if (!IsRunning(index, generation)) return;
  TaskRecord& record = records_[index];
  if (record.running) {
    record.cancelRequested = true;  // released when it next suspends or ends
  } else {
    Finish(index);
  }
}

void TaskScheduler::StopOwnedBy(const Component* owner) {
  if (owner == nullptr || owner->taskCount_ == 0) return;
  for (uint32_t i = 0; i < records_.size(); ++i)
    if (records_[i].live && records_[i].owner == owner) Stop(i, records_[i].generation);
}

void TaskScheduler::StopAll() {
  for (uint32_t i = 0; i < records_.size(); ++i)
    if (records_[i].live && !records_[i].running) Finish(i);
  waiting_.clear();
  endOfFrame_.clear();
}

void TaskScheduler::Resume(uint32_t index) {
  TaskRecord& record = records_[index];
  record.running = true;
  record.current.resume();
  record.running = false;
  if (record.cancelRequested || record.root.done()) Finish(index);
}

void TaskScheduler::Finish(uint32_t index) {
  TaskRecord& record = records_[index];
  record.live = false;
  ++record.generation;
  auto root = record.root;
  record.root = {};
  record.current = {};
  if (record.owner) --record.owner->taskCount_;
  record.owner = nullptr;
  --running_;
  free_.push_back(index);
  root.destroy();
}

void TaskScheduler::Suspend(TaskRecord* record, std::coroutine_handle<> current, WaitKind kind, double seconds) {
  record->current = current;
  Waiting w{record->index,
            record->generation,
            kind,
            time_.frameCount(),
            kind == WaitKind::RealSeconds ? time_.realtimeSinceStartup() : time_.time(),
            seconds,
            inEndOfFrame_};
  (kind == WaitKind::EndOfFrame ? endOfFrame_ : waiting_).push_back(w);
}

bool TaskScheduler::Ready(const Waiting& w) const {
  // Sums of float frame steps land a hair either side of round figures; a microsecond of slack
  // keeps "0.5 s" meaning 30 frames at 60 fps.
  constexpr double kSlack = 1e-6;
  switch (w.kind) {
    case WaitKind::NextFrame: return time_.frameCount() > w.frame;
    case WaitKind::EndOfFrame: return !(w.beganAtEndOfFrame && w.frame == time_.frameCount());
    case WaitKind::ScaledSeconds: return time_.frameCount() > w.frame && time_.time() - w.since + kSlack >= w.seconds;
    case WaitKind::RealSeconds:
      return time_.frameCount() > w.frame && time_.realtimeSinceStartup() - w.since + kSlack >= w.seconds;
  }
  return true;
}

void TaskScheduler::ResumeList(std::vector<Waiting>& list, bool endOfFrame) {
  inEndOfFrame_ = endOfFrame;
  current_.swap(list);
  for (const Waiting& w : current_) {
    const TaskRecord& record = records_[w.index];
    if (!record.live || record.generation != w.generation) continue;
    if (Ready(w)) {
      Resume(w.index);
    } else {
      kept_.push_back(w);
    }
  }
  // Those still waiting began before anything that started waiting during this pass.
  kept_.insert(kept_.end(), list.begin(), list.end());
  list.swap(kept_);
  kept_.clear();
  current_.clear();
  inEndOfFrame_ = false;
}

void TaskScheduler::ResumeAfterUpdate() { ResumeList(waiting_, false); }

void TaskScheduler::ResumeEndOfFrame() { ResumeList(endOfFrame_, true); }

}  // namespace platform
