#pragma once
// Keeps every running timed task and resumes them at the frame's fixed moments.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Task.h"

namespace platform {

class Time;

struct TaskRecord {
  std::coroutine_handle<> root;
  std::coroutine_handle<> current;  ///< the innermost task, the one a wait suspended
  Component* owner = nullptr;
  TaskScheduler* scheduler = nullptr;
  uint32_t index = 0;
  uint32_t generation = 1;
  bool live = false;
  bool running = false;
  bool cancelRequested = false;
};

class TaskScheduler {
 public:
  explicit TaskScheduler(const Time& time);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  /// Runs the task at once up to its first wait; `owner` ends it on deactivation or destruction.
  TaskHandle Start(Component* owner, Task task);
  bool IsRunning(uint32_t index, uint32_t generation) const;
  void Stop(uint32_t index, uint32_t generation);
  /// Ends every task owned by `owner` (its object was deactivated or destroyed).
  void StopOwnedBy(const Component* owner);
  void StopAll();

  /// Frame step 4: next-frame and elapsed scaled or real waits, in the order they began waiting.
  void ResumeAfterUpdate();
  /// Frame step 6: end-of-frame waits.
  void ResumeEndOfFrame();

  int RunningCount() const { return running_; }
  int WaitingCount() const { return static_cast<int>(waiting_.size() + endOfFrame_.size()); }

  void Suspend(TaskRecord* record, std::coroutine_handle<> current, WaitKind kind, double seconds);

 private:
  struct Waiting {
    uint32_t index;
    uint32_t generation;
    WaitKind kind;
    uint64_t frame;  ///< frame in which the wait began
    double since;    ///< scaled or real time at which the wait began
    double seconds;
    bool beganAtEndOfFrame;
  };
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  bool Ready(const Waiting& w) const;
  void ResumeList(std::vector<Waiting>& list, bool endOfFrame);

  const Time& time_;
  std::deque<TaskRecord> records_;  // a deque: promises hold pointers to their records
  std::vector<uint32_t> free_;
  std::vector<Waiting> waiting_, endOfFrame_, current_, kept_;
  bool inEndOfFrame_ = false;
  int running_ = 0;
};

}  // namespace platform
