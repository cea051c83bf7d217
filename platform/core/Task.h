#pragma once
// Timed tasks: C++20 coroutines that wait for the next frame, the end of the frame, or seconds
// of scaled or real time. A task belongs to the component it was started on.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class Component;
class TaskScheduler;
struct TaskRecord;

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds };

/// The return type of every timed task body. Lazy: nothing runs until it is started on a
/// component (StartCoroutine) or awaited by another task (`co_await Child()` runs the child
/// at once and resumes the parent when the child ends).
class [[nodiscard]] Task {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          auto next = h.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void return_void() {}
    void unhandled_exception();

    // Coroutine frames come from a pool, so starting tasks during play does not reach the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  auto operator co_await() && noexcept {
    struct Awaiter {
      Handle child;
      bool await_ready() noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        child.promise().record = parent.promise().record;
        child.promise().continuation = parent;
        return child;
      }
      void await_resume() noexcept {}
    };
    return Awaiter{handle_};
  }

 private:
  Handle handle_;
};

namespace detail {
void SuspendTask(TaskRecord* record, std::coroutine_handle<> current, WaitKind kind, double seconds);
}

namespace detail {
/// The size of the coroutine frame the pool was last asked for.
std::size_t& LastTaskFrameSize();
}  // namespace detail

/// Sums how many tasks of each frame size will run at once, then makes that many frames ready in
/// the frame pool, so that starting them later (during play) takes nothing from the heap. The sizes
/// are the compiler's, so they are learnt from a task made and dropped without running.
class TaskFrameNeeds {
 public:
  /// `count` tasks like the one `make()` returns (made here and dropped; its body never runs).
  template <class Make>
  void AddLike(std::size_t count, Make&& make) {
    detail::LastTaskFrameSize() = 0;
    { Task probe = make(); }
    Add(detail::LastTaskFrameSize(), count);
  }
  /// `count` tasks whose frames are `frameSize` bytes; tasks of the same pool class add up.
  void Add(std::size_t frameSize, std::size_t count);
  /// Grows the pool so that each class holds at least its summed count of free frames.
  void Reserve() const;
  /// Free frames of the class of `frameSize` now (for tests and figures).
  static std::size_t FreeFrames(std::size_t frameSize);

 private:
  std::vector<std::pair<std::size_t, std::size_t>> needs_;  // (pool class, frames)
};

/// The awaitable behind every wait.
struct Wait {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept { detail::SuspendTask(h.promise().record, h, kind, seconds); }
  void await_resume() const noexcept {}
};

/// Resumes in the next frame, after that frame's updates.
inline Wait WaitForNextFrame() { return {WaitKind::NextFrame, 0}; }
/// Resumes after this frame has been drawn (a screen capture reads the finished frame there).
inline Wait WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
/// Resumes in the first later frame in which at least `seconds` of scaled time have passed.
inline Wait WaitForSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds}; }
/// As WaitForSeconds, in real time, which the time scale does not affect.
inline Wait WaitForSecondsRealtime(double seconds) { return {WaitKind::RealSeconds, seconds}; }

/// Names one started task; stale once the task has ended, and then every call is harmless.
class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(TaskScheduler* scheduler, uint32_t index, uint32_t generation)
      : scheduler_(scheduler), index_(index), generation_(generation) {}
  bool IsRunning() const;
  /// Ends the task; its frame is released at once, or after its current step when it is the caller.
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  TaskScheduler* scheduler_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace platform
