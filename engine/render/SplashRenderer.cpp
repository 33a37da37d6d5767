#include "engine/render/SplashRenderer.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
const char* kVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPos;
uniform float uPulse;
uniform float uAspect;
void main() {
  vec2 p = aPos * (0.25 + 0.05 * uPulse);
  p.y *= uAspect;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform float uPulse;
out vec4 fragColor;
void main() { fragColor = vec4(0.95, 0.62 + 0.2 * uPulse, 0.18, 1.0); }
)";

// Desktop GL 3.3 core does not take "#version 300 es"; the shader bodies are
// kept to what both accept and only the first line changes.
std::string ForDesktop(const char* src) {
  std::string s(src);
  const std::string es = "#version 300 es";
  if (s.rfind(es, 0) == 0) s.replace(0, es.size(), "#version 330 core");
  return s;
}

unsigned Compile(unsigned type, const char* src) {
  const std::string text = ForDesktop(src);
  const char* p = text.c_str();
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Splash shader failed: ") + log);
  }
  return s;
}
}  // namespace

SplashRenderer::~SplashRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SplashRenderer::Init() {
  if (program_ || failed_) return program_ != 0;
  const unsigned vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program_);
    program_ = 0;
    failed_ = true;
    return false;
  }
  pulseLoc_ = glGetUniformLocation(program_, "uPulse");
  aspectLoc_ = glGetUniformLocation(program_, "uAspect");
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

void SplashRenderer::Draw(int width, int height, float t) {
  glViewport(0, 0, width, height);
  glClearColor(0.11f, 0.13f, 0.18f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!Init()) return;
  glUseProgram(program_);
  glUniform1f(pulseLoc_, 0.5f + 0.5f * std::sin(t * 3.0f));
  glUniform1f(aspectLoc_, height > 0 ? static_cast<float>(width) / height : 1.0f);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

}  // namespace engine
