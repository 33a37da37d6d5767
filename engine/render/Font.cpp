/*
 * Bakes a range of characters from a TrueType file into one atlas texture and lays UTF-8 text out
 * as quads over it. Load does the reading and packing; Default runs candidate paths through Load
 * and keeps the outcome in state shared by the whole process. Layout measures the lines with
 * LineWidth and then places glyphs, both scaling the same baked advances from kBake to the
 * requested size, so widths and positions agree.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// A glyph's place in the baked table is its code point minus kFirst, so 'A' (65) is entry 33.
constexpr int kFirst = 32, kCount = 224;  // ' ' .. U+00FF
constexpr int kAtlas = 1024;
constexpr float kBake = 64;  // pixels per line height in the atlas

std::vector<std::string>& SearchPaths() {
  static std::vector<std::string> paths;
  return paths;
}
std::vector<std::string> BuiltInPaths() {
  std::vector<std::string> p;
  if (const char* env = std::getenv("OMBREL_FONT")) p.push_back(env);
  p.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  p.push_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
  p.push_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
  p.push_back("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf");
  return p;
}
// Gives an empty string when the command cannot be run. The format prints no newline, so the
// output is usable as a path as it stands.
std::string AskFontconfig() {
  std::string out;
  if (FILE* f = popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    pclose(f);
  }
  return out;
}
struct DefaultState {
  std::shared_ptr<Font> font;
  bool searched = false;
  bool warned = false;
};
DefaultState& Default_() {
  static DefaultState s;
  return s;
}

// The next code point of UTF-8 text; malformed bytes give U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many continuation bytes follow; a stray continuation byte gives -1 and
  // is consumed alone.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. For C3 A9, C3 & 1F is 3, and 3 << 6 joined with 29
  // gives E9, which is U+00E9.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so decoding resumes with it and the next
    // character is not lost.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}
}  // namespace

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_packedchar chars[kCount];
  float ascent = 0;  // in line-height units
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (impl->data.size() < 64 || !stbtt_InitFont(&info, impl->data.data(), stbtt_GetFontOffsetForIndex(impl->data.data(), 0))) {
    if (error) *error = "not a font: " + path;
    return nullptr;
  }
  std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas);
  stbtt_pack_context pc;
  // The 2 pixels of padding keep filtering at a glyph's edge from picking up its neighbour.
  if (!stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 2, nullptr)) {
    if (error) *error = "cannot pack the font atlas";
    return nullptr;
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  const int ok = stbtt_PackFontRange(&pc, impl->data.data(), 0, kBake, kFirst, kCount, impl->chars);
  stbtt_PackEnd(&pc);
  if (!ok) {
    if (error) *error = "cannot bake " + path;
    return nullptr;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBake);
  // Stored as a fraction of the line height, so Layout only has to multiply it by the text size.
  impl->ascent = asc * scale / kBake;

  // The constructor is private, which std::make_shared could not reach.
  std::shared_ptr<Font> f(new Font());
  f->impl_ = std::move(impl);
  f->path_ = path;
  f->atlas_ = Texture::Create(kAtlas, kAtlas, Color(1, 1, 1, 0));
  f->atlas_->name = "font atlas";
  f->atlas_->wrap = Texture::Wrap::Clamp;
  // White glyphs whose alpha is the coverage; atlas rows bottom to top.
  uint8_t* px = f->atlas_->Data();
  // The packer's row 0 is the top, so it goes to the last texture row, 1023. Only the alpha byte
  // is written; the colour stays white from Create.
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) px[((static_cast<size_t>(kAtlas - 1 - y) * kAtlas + x) * 4) + 3] = alpha[static_cast<size_t>(y) * kAtlas + x];
  f->atlas_->Apply();
  return f;
}

void Font::SetSearchPaths(std::vector<std::string> paths) {
  SearchPaths() = std::move(paths);
  Default_() = DefaultState{};
}

std::shared_ptr<Font> Font::Default() {
  DefaultState& d = Default_();
  if (d.searched) return d.font;
  // Set before the search, so a failure is remembered too and later calls do not go through the
  // files again.
  d.searched = true;
  std::vector<std::string> paths = SearchPaths().empty() ? BuiltInPaths() : SearchPaths();
  for (const std::string& p : paths)
    if ((d.font = Load(p))) return d.font;
  // Fontconfig is asked only in the built-in search; a list set by the caller is final even if
  // nothing in it loads.
  if (SearchPaths().empty()) {
    const std::string fc = AskFontconfig();
    if (!fc.empty() && (d.font = Load(fc))) return d.font;
  }
  if (!d.warned) {
    d.warned = true;
    Log::Warning("No font found: text is not drawn");
  }
  return nullptr;
}

float Font::LineWidth(std::string_view text, float size) const {
  float w = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    if (cp == '\n') break;
    // Characters outside the table, control characters included, are measured as '?'. Layout makes
    // the same substitution, and the two must match for alignment to hold.
    const int idx = cp >= kFirst && cp < kFirst + kCount ? static_cast<int>(cp) - kFirst : '?' - kFirst;
    w += impl_->chars[idx].xadvance / kBake * size;
  }
  return w;
}

Vec2 Font::Layout(std::string_view text, float size, float hAlign, float lineSpacing, std::vector<Glyph>& out) const {
  // Measure the lines first so each can be aligned within the widest.
  float widest = 0;
  int lines = 1;
  for (size_t start = 0;;) {
    const size_t nl = text.find('\n', start);
    widest = std::max(widest, LineWidth(text.substr(start, nl == std::string_view::npos ? nl : nl - start), size));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    ++lines;
  }
  const float lineStep = size * lineSpacing;
  float y = -impl_->ascent * size;  // baseline of the first line
  size_t i = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view s = text.substr(i, end - i);
    // With a widest line of 10 and this one 6 wide, hAlign 0.5 starts it at 2.
    float x = (widest - LineWidth(s, size)) * hAlign;
    float penX = 0, penY = 0;
    for (size_t k = 0; k < s.size();) {
      const uint32_t cp = NextCodePoint(s, k);
      const int idx = cp >= kFirst && cp < kFirst + kCount ? static_cast<int>(cp) - kFirst : '?' - kFirst;
      stbtt_aligned_quad q;
      // Advances penX in atlas pixels. The final 0 keeps fractional positions, which would
      // otherwise be rounded at the bake size.
      stbtt_GetPackedQuad(impl_->chars, kAtlas, kAtlas, idx, &penX, &penY, &q, 0);
      // A space has an empty quad: it moves the pen but adds no glyph.
      if (q.x1 > q.x0 && q.y1 > q.y0) {
        Glyph g;
        const float k2 = size / kBake;
        // The packer's y runs down, so its larger y1 becomes the lower corner. The v coordinates
        // are flipped below to match the rows Load turned over.
        g.min = Vec2(x + q.x0 * k2, y - q.y1 * k2);
        g.max = Vec2(x + q.x1 * k2, y - q.y0 * k2);
        g.uvMin = Vec2(q.s0, 1 - q.t1);
        g.uvMax = Vec2(q.s1, 1 - q.t0);
        out.push_back(g);
      }
    }
    y -= lineStep;
    i = end + 1;
  }
  // The last line counts as one plain size without extra spacing: 3 lines of size 10 at spacing
  // 1.5 give 45 - 5 = 40.
  return Vec2(widest, lines * lineStep - (lineSpacing - 1) * size);
}

}  // namespace engine
