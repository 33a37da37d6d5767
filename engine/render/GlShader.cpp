/*
 * Compiles a vertex and a fragment shader and links them into one GL program, adapting the version
 * line on the way. A GL context must be current. Failures are logged and come back as 0.
 */
#include "engine/render/GlShader.h"

#include "engine/render/Gl.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ForThisGl(const char* src) {
  std::string s(src);
  const std::string es = "#version 300 es";
  if (gl::IsEs()) return s;
  // Only a match at the very start counts: a source opening with a blank line or a comment keeps
  // its ES version line.
  if (s.rfind(es, 0) == 0) s.replace(0, es.size(), "#version 330 core");
  return s;
}

unsigned Compile(unsigned type, const char* src, const char* what) {
  const std::string text = ForThisGl(src);
  const char* p = text.c_str();
  const unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string(what) + " shader failed: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned GlShader::Link(const char* vertexSource, const char* fragmentSource, const char* what) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, what);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
  unsigned program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      Log::Error(std::string(what) + " shader did not link");
      glDeleteProgram(program);
      program = 0;
    }
  }
  // The shaders are no longer needed after linking. GL keeps an attached shader until its program
  // is deleted, so this is right after success and failure alike.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace engine
