// A library preloaded into a game (ours or a peer) that timestamps every buffer swap.
// It hooks SDL_GL_SwapWindow and glXSwapBuffers, whichever the program calls through its PLT,
// and after FRAME_COUNTER_FRAMES swaps (or at exit) writes one JSON line to FRAME_COUNTER_OUT:
// the frame intervals, the process CPU time spent over them, the peak resident set and the
// time from FRAME_COUNTER_LAUNCH_NS (CLOCK_REALTIME at launch) to the first swap.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFrames = 1 << 16;
double g_wall[kMaxFrames];  // static storage: nothing allocated on the swap path
double g_cpu[kMaxFrames];
int g_frames = 0;
int g_limit = 0;
double g_firstSwapRealtime = 0.0;
bool g_written = false;
bool g_inSwap = false;  // SDL may swap through glXSwapBuffers: count the outer call only

double Seconds(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long PeakResidentKiB() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kib;
}

void Write() {
  if (g_written) return;
  g_written = true;
  const char* path = std::getenv("FRAME_COUNTER_OUT");
  if (path == nullptr) return;
  FILE* out = std::fopen(path, "a");
  if (out == nullptr) return;
  double launch = 0.0;
  if (const char* l = std::getenv("FRAME_COUNTER_LAUNCH_NS")) launch = std::strtod(l, nullptr) * 1e-9;
  std::fprintf(out, "{\"frames\": %d, \"first_swap_s\": %.6f, \"peak_kib\": %ld, \"wall\": [", g_frames,
               launch > 0.0 && g_frames > 0 ? g_firstSwapRealtime - launch : -1.0, PeakResidentKiB());
  for (int i = 0; i < g_frames; ++i) std::fprintf(out, i ? ",%.6f" : "%.6f", g_wall[i]);
  std::fprintf(out, "], \"cpu\": [");
  for (int i = 0; i < g_frames; ++i) std::fprintf(out, i ? ",%.6f" : "%.6f", g_cpu[i]);
  std::fprintf(out, "]}\n");
  std::fclose(out);
}

void Count() {
  if (g_frames == 0) g_firstSwapRealtime = Seconds(CLOCK_REALTIME);
  if (g_frames < kMaxFrames) {
    g_wall[g_frames] = Seconds(CLOCK_MONOTONIC);
    g_cpu[g_frames] = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    ++g_frames;
  }
  if (g_limit > 0 && g_frames >= g_limit) {
    Write();
    _exit(0);  // the peer has no frame limit of its own; ours stops the same way for a fair figure
  }
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void Begin() {
  if (const char* n = std::getenv("FRAME_COUNTER_FRAMES")) g_limit = std::atoi(n);
}
__attribute__((destructor)) void End() { Write(); }

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
  static auto next = Next<void (*)(void*)>("SDL_GL_SwapWindow");
  g_inSwap = true;
  if (next != nullptr) next(window);
  g_inSwap = false;
  Count();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static auto next = Next<void (*)(void*, unsigned long)>("glXSwapBuffers");
  if (next != nullptr) next(display, drawable);
  if (!g_inSwap) Count();
}

}
