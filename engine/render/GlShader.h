#pragma once

namespace engine {

// Builds GL programs from shader sources written for GLES 3.0
// ("#version 300 es"); on desktop GL the first line becomes
// "#version 330 core" and the rest stays as it is, so one source serves both.
class GlShader {
 public:
  // The linked program, or 0 with the reason logged under `what`.
  static unsigned Link(const char* vertexSource, const char* fragmentSource, const char* what);
};

}  // namespace engine
