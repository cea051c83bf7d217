#pragma once
// A linked GLSL program; compile and link errors come back with the driver's log.
#include <string>

#include "platform/core/Result.h"

namespace platform {

class ShaderProgram {
 public:
  /// Compiles both stages (the version line is added here) and links them. Needs a GL context.
  static Result<ShaderProgram> Create(std::string_view name, std::string_view vertexSource,
                                      std::string_view fragmentSource);
  ShaderProgram() = default;
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ~ShaderProgram();

  unsigned id() const { return id_; }
  void Use() const;
  /// Location of a uniform, -1 when the driver optimised it away. Look up once, at creation.
  int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
  uint64_t context_ = 0;
};

}  // namespace platform
