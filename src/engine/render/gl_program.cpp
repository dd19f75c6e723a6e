/*
 * Compiles a vertex and a fragment shader, links them into a GL program and caches its uniform
 * locations. Build replaces the held program only after everything has succeeded, so a failure is
 * logged and leaves the earlier program and its cache usable. A GL context must be current for
 * Build, for uncached lookups and for destroying a built program.
 */
#include "engine/render/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length counts the terminating zero and is 0 when there is no log. At least one zeroed
  // byte keeps the string conversion below valid in that case.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
  for (char& c : log) {
    if (c == '\n') c = ' ';  // one line in the log and the trace
  }
  return log;
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::Error("Shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const std::string& vertex,
                      const std::string& fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
  // The fragment stage is skipped after a vertex failure, so only vs can be left over to delete.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it when the program goes, so no
  // handles need keeping.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("Shader \"" + name + "\" does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = program;
  // Locations belong to one linked program, so those cached for the old one, including any -1,
  // must be dropped.
  uniforms_.clear();
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = id_ ? glGetUniformLocation(id_, name) : -1;
  // A missing name is cached as -1 as well, which spares repeated queries; GL ignores uniform
  // writes to location -1.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
