/*
 * Clears the screen to a dark colour and draws one pulsing square with its own small shader. Draw
 * builds the GL objects on first use through Init, so it needs a current context, as does the
 * destructor once they exist.
 */
#include "engine/render/SplashRenderer.h"

#include "engine/render/Gl.h"

#include <cmath>

#include "engine/render/GlShader.h"

namespace engine {
namespace {
// Multiplying y by width / height keeps the shape square: at 1600 by 800 a half-size of 0.25 is
// 200 pixels across, and 0.25 * 2 is 200 pixels up.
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
// As precise as the vertex stage's: a uniform both stages declare must
// agree in precision, or ES refuses to link them.
uniform highp float uPulse;
out vec4 fragColor;
void main() { fragColor = vec4(0.95, 0.62 + 0.2 * uPulse, 0.18, 1.0); }
)";

}  // namespace

SplashRenderer::~SplashRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SplashRenderer::Init() {
  if (program_ || failed_) return program_ != 0;
  program_ = GlShader::Link(kVertex, kFragment, "Splash");
  if (!program_) {
    // Remembered so that a failed link isn't tried again every frame.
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
  // The clear comes first, so the dark field shows even without the shader.
  if (!Init()) return;
  glUseProgram(program_);
  // Maps the sine to 0..1, so the square's half-size runs from 0.25 to 0.3.
  glUniform1f(pulseLoc_, 0.5f + 0.5f * std::sin(t * 3.0f));
  glUniform1f(aspectLoc_, height > 0 ? static_cast<float>(width) / height : 1.0f);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

}  // namespace engine
