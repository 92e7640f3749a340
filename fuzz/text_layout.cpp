// text_layout.cpp: TextLayout over script text: substitution definitions, then
// a page rendered with every flag combination, through the real glyphs when
// the first byte asks for it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/renderer32.h"
#include "text/text_layout.h"
#include "text/text_rasterizer.h"

namespace {

class NullRasterizer : public TextRasterizer {
 public:
  void TextOut(DeviceContext*, const LogFont&, uint32_t, int, int, const char*, size_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  static Renderer32* renderer = [] {
    auto* r = new Renderer32;
    RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, 32, 0};
    r->Init(&desc);
    return r;
  }();
  NullRasterizer null_rasterizer;
  const bool real_glyphs = (data[0] & 0x80) != 0;
  ScopedTextRasterizer scope(real_glyphs ? nullptr : &null_rasterizer);
  // Script text never holds NUL; the first one splits definitions from the page.
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = rest.find('\0');
  const std::string defs = rest.substr(0, split);
  std::string page = split == std::string::npos ? std::string() : rest.substr(split + 1);
  page = page.substr(0, page.find('\0'));

  TextLayout layout;
  if (layout.Attach(renderer, 240, 120) != 0) return 0;
  TextStyle style;
  layout.GetDefaultStyle(&style);
  style.right_margin = static_cast<uint16_t>(data[0] & 0x7F);
  layout.SetStyle(&style);
  layout.SetFlags(static_cast<uint16_t>((data[0] & 1) | ((data[0] & 2) << 7)));
  layout.ClearAndRender(defs.c_str());
  layout.ClearAndRender(page.c_str());
  layout.BeginTyping(page.c_str());
  for (size_t i = 0; i < page.size() + 2 && !layout.TypingDone(); ++i) layout.TypeNextChar();
  layout.Release();
  return 0;
}
