#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/core/TextBytes.h"

namespace platform {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}

// The sink and the assert handler are process-wide hooks on purpose: a log line or a failed assert
// can come from code that holds no runtime (loaders, tools, a runtime's own destructor), and tests
// capture them around any such call.
LogSink& Sink() {
  // Messages quote outside text (store keys, file names) that may hold any bytes.
  static LogSink sink = [](LogLevel level, std::string_view message) {
    const std::string line = EscapeForLog(message);
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  };
  return sink;
}

AssertHandler& Handler() {
  static AssertHandler handler = [](const char* expr, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
  };
  return handler;
}

}  // namespace

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

void Log(LogLevel level, std::string_view message) {
  if (Sink()) Sink()(level, message);
}

AssertHandler SetAssertHandler(AssertHandler handler) { return std::exchange(Handler(), std::move(handler)); }

void AssertFailed(const char* expr, const char* file, int line) { Handler()(expr, file, line); }

ScopedLogCapture::ScopedLogCapture() {
  previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
    text_ += LevelName(level);
    text_ += ": ";
    text_ += message;
    text_ += '\n';
  });
}

ScopedLogCapture::~ScopedLogCapture() { SetLogSink(std::move(previous_)); }

}  // namespace platform
