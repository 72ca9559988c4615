/*
 * Turns GLSL source into a linked program, which needs a current GL context. Both stages are
 * compiled and checked before linking, and a failure at either step throws with the caller's name
 * and the driver's log. The caller owns the returned program.
 */
#include "render/Shader.h"

#include <stdexcept>
#include <vector>

namespace truck::render {
namespace {
GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  GLuint s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The length may be 0 when there is no log; one zeroed byte still gives the message a valid
    // empty string.
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    gl::GetShaderInfoLog(s, len, nullptr, log.data());
    gl::DeleteShader(s);
    throw std::runtime_error("shader '" + name + "' does not compile: " + log.data());
  }
  return s;
}
}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // An attached shader is only flagged here and goes away with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    gl::GetProgramInfoLog(p, len, nullptr, log.data());
    gl::DeleteProgram(p);
    throw std::runtime_error("program '" + name + "' does not link: " + log.data());
  }
  return p;
}

}  // namespace truck::render
