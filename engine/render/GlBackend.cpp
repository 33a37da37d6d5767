/*
 * Draws lists of triangles with OpenGL through one vertex buffer, one index buffer and two
 * programs that share a vertex shader. BeginFrame comes first: it deletes the GL copies of
 * released textures and sets the viewport size that Draw passes to DrawOrder. Draw has the list
 * reordered, uploads it and walks the resulting draws, changing pass, culling, program and scissor
 * state only where it differs from the draw before. Textures are uploaded when first drawn or when
 * their version has changed. The GL context must be current throughout, the destructor included.
 */
#include "engine/render/GlBackend.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/GlShader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Lights per vertex. A normal whose squared length is at most 0.25, such as the zero normal that
// Quad has by default, leaves the colour unlit. uLightDir is the way the light travels: with
// normal (0, 1, 0) and light going (0, -1, 0), d is 1 and the colour is multiplied by uAmbient +
// uLightColor.
const char* kVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uViewDir;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vUv = aUv;
  vec4 c = aColor;
  if (dot(aNormal, aNormal) > 0.25) {
    vec3 n = normalize(aNormal);
    // Faces are lit on the side the camera sees.
    if (dot(n, uViewDir) > 0.0) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
  }
  vColor = c;
}
)";
// A white texture leaves vColor unchanged, so this program can also draw untextured geometry when
// the plain one does not link.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  // No discard: the opaque pass keeps early depth tests, and see-through
  // pixels of the blended passes change nothing as they write no depth.
  fragColor = texture(uTex, vUv) * vColor;
}
)";

// Untextured geometry (plain white) samples nothing.
const char* kFragmentPlain = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

}  // namespace

// kFragmentPlain declares no uTex, so its location there is -1 and Set skips it.
bool GlBackend::Program::Link(const char* fragment, const char* what) {
  id = GlShader::Link(kVertex, fragment, what);
  if (!id) return false;
  viewProj = glGetUniformLocation(id, "uViewProj");
  lightDir = glGetUniformLocation(id, "uLightDir");
  lightColor = glGetUniformLocation(id, "uLightColor");
  ambient = glGetUniformLocation(id, "uAmbient");
  viewDir = glGetUniformLocation(id, "uViewDir");
  tex = glGetUniformLocation(id, "uTex");
  return true;
}

// Uniforms go to the program in use, so it is bound first; it stays bound on return.
void GlBackend::Program::Set(const Mat4& vp, const Vec3& view, const Lighting& light) const {
  glUseProgram(id);
  glUniformMatrix4fv(viewProj, 1, GL_FALSE, &vp[0][0]);
  glUniform3f(lightDir, light.direction.x, light.direction.y, light.direction.z);
  glUniform3f(lightColor, light.color.r, light.color.g, light.color.b);
  glUniform3f(ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  glUniform3f(viewDir, view.x, view.y, view.z);
  if (tex >= 0) glUniform1i(tex, 0);
}

GlBackend::GlBackend() {
  textures_.reserve(kTextureRoom);
  // Without this program its id is 0 and Draw returns at once, so no buffers are made.
  if (!textured_.Link(kFragment, "Renderer")) return;
  // Both ids are then equal, which the destructor checks to delete the program once and Draw to
  // set its uniforms once.
  if (!plain_.Link(kFragmentPlain, "Plain renderer")) plain_ = textured_;
  Log::Info(std::string("GL renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")");

  glGenVertexArrays(1, &vao_);
  // The vertex array remembers the index buffer binding and, for each attribute, the vertex buffer
  // bound at glVertexAttribPointer, so it has to be bound before the buffers are set up.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_.id);
  glBindTexture(GL_TEXTURE_2D, white_.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlBackend::~GlBackend() {
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_.id) glDeleteTextures(1, &white_.id);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (plain_.id && plain_.id != textured_.id) glDeleteProgram(plain_.id);
  if (textured_.id) glDeleteProgram(textured_.id);
}

// Finds the GL copy of a texture, uploading it if needed. Entries live in textures_, so the
// reference holds only until an entry is added or removed. The texture is left bound only when it
// was uploaded, so the caller binds it.
GlBackend::GpuTexture& GlBackend::TextureFor(const Texture* t) {
  if (!t) return white_;
  GpuTexture* found = nullptr;
  for (auto& [id, gpu] : textures_)
    if (id == t->Id()) found = &gpu;
  // The table keeps room for many textures, so a picture first shown late
  // in play makes no allocation of ours.
  if (!found) found = &textures_.emplace_back(t->Id(), GpuTexture{}).second;
  GpuTexture& g = *found;
  if (g.id && g.version == t->Version()) return g;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
  const bool point = t->filter == Texture::Filter::Point;
  g.levels = DrawOrder::LevelsOf(t);
  g.size = Vec2(t->Width(), t->Height());
  g.level = kUnset;
  if (g.levels > 1) {
    // glGenerateMipmap starts from GL_TEXTURE_BASE_LEVEL, which an earlier draw may have left at a
    // smaller level; this call puts it back to 0.
    SampleLevel(g, kAllLevels);  // the chain is made from level 0
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const int wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = t->Version();
  return g;
}

// Changes the texture bound to GL_TEXTURE_2D, so `g` must be bound first. Level 2 sets base and
// maximum both to 2; kAllLevels on a texture of 5 levels opens 0 to 4.
void GlBackend::SampleLevel(GpuTexture& g, int level) {
  if (g.level == level) return;
  // One fixed level samples it with plain linear filtering, which is much
  // cheaper per pixel for a software rasteriser than choosing the level
  // pixel by pixel, and samples the same texels.
  const bool all = level == kAllLevels;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, all ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, all ? 0 : level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, all ? g.levels - 1 : level);
  g.level = level;
}

void GlBackend::BeginFrame(int width, int height) {
  // Free the GPU copies of textures that are gone.
  auto& released = Texture::Released();
  for (uint64_t id : released) {
    auto it = std::find_if(textures_.begin(), textures_.end(), [id](const auto& e) { return e.first == id; });
    if (it == textures_.end()) continue;
    // The GL name goes first, since the entry that holds it is then overwritten by the last one.
    // Lookups go by id, so the order of entries does not matter.
    glDeleteTextures(1, &it->second.id);
    *it = textures_.back();
    textures_.pop_back();
  }
  released.clear();
  glViewport(0, 0, width, height);
  viewport_ = Vec2(width, height);
  glDisable(GL_CULL_FACE);
  // glClear obeys the scissor test, so it is off before the frame is cleared. A limit set by
  // ClipDrawing ends here too.
  glDisable(GL_SCISSOR_TEST);
  drawingClipped_ = false;
}

// Only stores the limit; Scissor applies it to the draws that follow, until the next call or
// BeginFrame.
void GlBackend::ClipDrawing(bool clipped, const Vec4& pixels) {
  drawingClipped_ = clipped;
  drawingClip_ = pixels;
}

// Combines the batch's clip with the limit from ClipDrawing. (10, 10, 100, 50) within (50, 0, 200,
// 40) leaves (50, 10, 60, 30). Rectangles that do not meet get a size of 0, which draws nothing.
void GlBackend::Scissor(bool clipped, const Vec4& clip) {
  bool on = clipped || drawingClipped_;
  Vec4 r = clipped ? clip : drawingClip_;
  if (clipped && drawingClipped_) {
    const float x0 = std::max(clip.x, drawingClip_.x), y0 = std::max(clip.y, drawingClip_.y);
    const float x1 = std::min(clip.x + clip.z, drawingClip_.x + drawingClip_.z);
    const float y1 = std::min(clip.y + clip.w, drawingClip_.y + drawingClip_.w);
    r = Vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  // Zeroed so that two unclipped draws in a row compare equal.
  if (!on) r = Vec4(0);
  if (on == scissor_ && r == scissorRect_) return;
  scissor_ = on, scissorRect_ = r;
  if (!on) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Edges round outward: x = 10.4 with width 5.2 becomes 10 to 16, so partly covered pixels are
  // kept.
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.z)), y1 = static_cast<int>(std::ceil(r.y + r.w));
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlBackend::Clear(bool color, bool depth, const Color& c) {
  unsigned bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // Depth and stencil share their storage: clearing both is one plain fill,
    // clearing depth alone has to keep every stencil value.
    glDepthMask(GL_TRUE);
    gl::ClearDepth(1.0f);
    // A stencil clear is limited by its write mask, so all 8 bits are opened first.
    glStencilMask(0xff);
    glClearStencil(0);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void GlBackend::Finish() { glFinish(); }

// Returns the number of GL calls made. With an index buffer bound, the pointer argument is a byte
// offset: from = 6 gives 24.
int GlBackend::DrawRange(uint32_t from, uint32_t to) {
  if (to <= from) return 0;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(from) * sizeof(uint32_t)));
  return 1;
}

int GlBackend::Draw(const DrawEmitter& list, const Mat4& vp, const Vec3& viewDir, const Lighting& light) {
  if (!textured_.id || list.Indices().empty()) return 0;
  order_.Build(list, vp, viewport_);
  const std::vector<uint32_t>& indices = order_.Indices();
  if (indices.empty()) return 0;
  if (plain_.id != textured_.id) plain_.Set(vp, viewDir, light);
  // Set last, so that it is the program in use, as `program` records below.
  textured_.Set(vp, viewDir, light);
  unsigned program = textured_.id;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, list.Vertices().size() * sizeof(Vertex), list.Vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STREAM_DRAW);
  int calls = 0;
  // -1 matches no pass and no culling flag, so the first draw sets both states.
  int pass = -1, cull = -1;
  // Scissor skips calls that match its remembered state, so that state and GL's are reset
  // together.
  scissor_ = false, scissorRect_ = Vec4(0);
  glDisable(GL_SCISSOR_TEST);
  for (const DrawOrder::Draw& b : order_.Draws()) {
    if (b.indexCount == 0) continue;
    Scissor(b.clipped, b.clip);
    if (static_cast<int>(b.pass) != pass) {
      pass = static_cast<int>(b.pass);
      switch (b.pass) {
        case RenderPass::Opaque:
          glEnable(GL_DEPTH_TEST);
          glDepthFunc(GL_LEQUAL);
          glDepthMask(GL_TRUE);
          glDisable(GL_BLEND);
          break;
        case RenderPass::Transparent:
          glEnable(GL_DEPTH_TEST);
          glDepthFunc(GL_LEQUAL);
          glDepthMask(GL_FALSE);
          glEnable(GL_BLEND);
          // Colour is weighted by source alpha, but alpha itself by 1: 0.5 over 0.5 gives 0.5 +
          // 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          break;
        case RenderPass::Overlay:
          glDisable(GL_DEPTH_TEST);
          glDepthMask(GL_FALSE);
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          break;
      }
    }
    // The flag is left set only without a parallel projection; otherwise DrawOrder has dropped
    // those faces already.
    if (static_cast<int>(b.cullBack) != cull) {
      cull = b.cullBack;
      if (b.cullBack) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    const unsigned wanted = b.texture ? textured_.id : plain_.id;
    if (wanted != program) glUseProgram(program = wanted);
    GpuTexture& g = TextureFor(b.texture);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.levels > 1) SampleLevel(g, b.level);
    calls += DrawRange(b.firstIndex, b.firstIndex + b.indexCount);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // The last pass may have turned depth writes off, and a later depth clear would then do nothing.
  glDepthMask(GL_TRUE);
  return calls;
}

}  // namespace engine
