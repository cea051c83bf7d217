#pragma once
// Runs jobs on every core in forked worker processes: the game keeps process-wide singletons, so
// each worker owns one runtime. Results are plain records written into shared memory.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace solver {

/// Calls `work(i)` for i in [0, count) spread over `workers` processes (taking the next free job
/// each), and returns the results in job order. `init` runs once in each worker before its first
/// job. A job whose worker died comes back value-initialised with `failed` set in `done`.
template <class Result>
std::vector<Result> RunInWorkers(int count, int workers, const std::function<void()>& init,
                                 const std::function<Result(int)>& work, std::vector<bool>* done = nullptr) {
  static_assert(std::is_trivially_copyable_v<Result>, "results cross process boundaries as bytes");
  std::vector<Result> out(static_cast<size_t>(count));
  if (count == 0) return out;
  struct Shared {
    std::atomic<int> next;
  };
  const size_t bytes = sizeof(Shared) + sizeof(Result) * static_cast<size_t>(count) + static_cast<size_t>(count);
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    std::perror("mmap");
    return out;
  }
  auto* shared = new (memory) Shared{};
  auto* results = reinterpret_cast<Result*>(static_cast<char*>(memory) + sizeof(Shared));
  auto* finished = reinterpret_cast<unsigned char*>(results + count);
  std::memset(finished, 0, static_cast<size_t>(count));
  std::fflush(nullptr);
  std::vector<pid_t> children;
  for (int w = 0; w < std::max(1, std::min(workers, count)); ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      init();
      for (int i = shared->next.fetch_add(1); i < count; i = shared->next.fetch_add(1)) {
        Result r = work(i);
        std::memcpy(&results[i], &r, sizeof(Result));
        finished[i] = 1;
      }
      std::fflush(nullptr);
      _exit(0);
    }
    if (pid > 0) children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(stderr, "a worker ended abnormally (status %d); its jobs in progress are missing\n", status);
  }
  if (done) done->assign(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    if (finished[i]) std::memcpy(&out[static_cast<size_t>(i)], &results[i], sizeof(Result));
    if (done) (*done)[static_cast<size_t>(i)] = finished[i] != 0;
  }
  munmap(memory, bytes);
  return out;
}

}  // namespace solver
