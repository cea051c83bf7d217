#pragma once
// One place every message of the engine and the game goes through, so tests can capture it.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

/// Receives every log line; the default sink writes to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Replaces the sink and returns the previous one (tests capture messages this way).
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

/// Called on a broken programmer contract; the default logs and aborts. Tests may replace it.
using AssertHandler = std::function<void(const char* expr, const char* file, int line)>;
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* expr, const char* file, int line);

/// Captures log lines for the lifetime of the object (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  const std::string& Text() const { return text_; }
  bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

 private:
  LogSink previous_;
  std::string text_;
};

}  // namespace platform

#define PLATFORM_ASSERT(expr) \
  ((expr) ? static_cast<void>(0) : ::platform::AssertFailed(#expr, __FILE__, __LINE__))
