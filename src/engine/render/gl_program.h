#pragma once
// A linked GL program with its uniform locations looked up once by name.
#include <map>
#include <string>

#include "engine/render/gl_api.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles both stages from one source (VERTEX / FRAGMENT defined in turn). False, with the
  // info log written as one error line per stage, when it does not compile or link.
  bool Build(const std::string& name, const std::string& vertex, const std::string& fragment);
  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  // -1 for a uniform the program does not use.
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace engine
