/*
 * Builds a GL program from two GLSL sources and owns its name until destruction. Create compiles
 * the vertex stage, then the fragment stage, and links them; a failure comes back as an Error with
 * the driver's log, after the shaders made so far are deleted. Moving hands over both the program
 * and the context it was made in, which leaves the source empty, so one object at a time is
 * responsible for deletion.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/render/GlContext.h"

namespace platform {
namespace {

// Desktop GL 3.3 core; every shader keeps to what GLSL ES 3.00 also offers, so that only this
// line changes on a phone ("#version 300 es" with default precisions).
constexpr std::string_view kHeader = "#version 330 core\n";

Result<unsigned> Compile(std::string_view name, GLenum stage, std::string_view source) {
  const unsigned shader = glCreateShader(stage);
  const char* parts[] = {kHeader.data(), source.data()};
  // Explicit lengths, because a string_view need not end in a null. The header goes first: GLSL
  // allows only white space and comments before #version.
  const GLint lengths[] = {static_cast<GLint>(kHeader.size()), static_cast<GLint>(source.size())};
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  return Error{"shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log};
}

}  // namespace

Result<ShaderProgram> ShaderProgram::Create(std::string_view name, std::string_view vertexSource,
                                            std::string_view fragmentSource) {
  auto vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  if (!vs) return vs.error();
  auto fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    glDeleteShader(*vs);
    return fs.error();
  }
  ShaderProgram p;
  p.id_ = glCreateProgram();
  // Recorded before linking, so that the destructor can also delete the program when the link
  // fails and p is dropped.
  p.context_ = LiveGlContext();
  glAttachShader(p.id_, *vs);
  glAttachShader(p.id_, *fs);
  glLinkProgram(p.id_);
  // Still attached, the shaders are only marked for deletion here; GL frees them together with the
  // program.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(p.id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(p.id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(p.id_, length, nullptr, log.data());
    return Error{"shader " + std::string(name) + " does not link: " + log};
  }
  return p;
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), context_(std::exchange(other.context_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    this->~ShaderProgram();
    id_ = std::exchange(other.id_, 0);
    context_ = std::exchange(other.context_, 0);
  }
  return *this;
}

ShaderProgram::~ShaderProgram() {
  // Program names belong to a context: under another one the same number may stand for a different
  // program.
  if (id_ != 0 && context_ == LiveGlContext()) glDeleteProgram(id_);
  id_ = 0;
}

void ShaderProgram::Use() const { glUseProgram(id_); }

// Setting a uniform at location -1 is silently ignored by GL, so callers need no check for it.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace platform
