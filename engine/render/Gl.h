#pragma once
// The GL entry points the renderer uses: OpenGL 3.3 core or OpenGL ES 3.0
// through libepoxy on the desktop (whichever context the window made), the
// browser's WebGL2 (ES 3.0) in a page. Only what both have is called, and
// the helpers below cover the few names that differ.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// True for an OpenGL ES (or WebGL) context, false for desktop OpenGL.
inline bool IsEs() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

// The depth clear value: ES has only the float entry point, desktop 3.3
// core only the double one.
inline void ClearDepth(float depth) {
#ifdef __EMSCRIPTEN__
  glClearDepthf(depth);
#else
  if (IsEs())
    glClearDepthf(depth);
  else
    glClearDepth(depth);
#endif
}

}  // namespace engine::gl
