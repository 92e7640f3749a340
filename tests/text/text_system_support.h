// text_system_support.h: a recording text host, a rasteriser of fixed glyph
// shapes and a started TextSystem on a headless renderer of either format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/draw_surface.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "platform/encoding.h"
#include "platform/headless.h"
#include "text/text_host.h"
#include "text/text_system.h"
#include "text_test_support.h"

inline std::string Sj(const char8_t* utf8) {
  return platform::ToCp932(reinterpret_cast<const char*>(utf8));
}

// Records the calls whose order is the behaviour (scene, cursor, voice, hit
// areas, boxes) and answers the rest from its fields.
struct RecordingTextHost final : TextHost {
  Renderer* renderer = nullptr;
  DrawSurface* screen = nullptr;
  std::string folder;
  int full_colour = 0;
  // name -> (width, height, draw); other names are missing.
  struct Picture {
    int width, height;
    void (*draw)(DrawSurface*);
  };
  std::map<std::string, Picture> pictures;
  std::map<int, std::string> string_flags;
  int32_t local[800] = {};
  int32_t global[800] = {};
  std::map<std::string, std::string> aliases;
  std::string system_message_7 = "[choice]";
  std::string comment = "(unset)";
  int cursor_x = 0, cursor_y = 0;
  bool cursor_readable = true;
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  int alias_logs = 0;

  Renderer* GetRenderer() override { return renderer; }
  int LoadImage(Surface* into, const char* name) override {
    calls.push_back(std::string("load ") + name);
    auto it = pictures.find(name);
    if (it == pictures.end() || into->Create(it->second.width, it->second.height) != 0) return 0;
    it->second.draw(static_cast<DrawSurface*>(into));
    return 1;
  }
  std::string ProgramFolder() override { return folder; }
  int FullColour() override { return full_colour; }
  void SetFullColour(int on) override { full_colour = on; }
  const char* StringFlag(int n) override {
    if (n < 0 || n >= 121) return nullptr;
    auto it = string_flags.find(n);
    return it == string_flags.end() ? "" : it->second.c_str();
  }
  bool LocalFlag(int n, int32_t* v) override { return Flag(local, n, v); }
  bool GlobalFlag(int n, int32_t* v) override { return Flag(global, n, v); }
  bool LookupAlias(const char* name, std::string* value) override {
    auto it = aliases.find(name);
    if (it == aliases.end()) return false;
    *value = it->second;
    return true;
  }
  void WriteAliasLog() override { ++alias_logs; }
  const char* SystemMessage(int i) override { return i == 7 ? system_message_7.c_str() : ""; }
  void SetSaveComment(const char* text) override { comment = text; }
  void DrawBottomPanel(DrawSurface*, int style) override {
    calls.push_back("panel " + std::to_string(style));
  }
  void SetSceneMode(int mode) override { calls.push_back("mode " + std::to_string(mode)); }
  void SetWaitOverride(int ms) override { calls.push_back("wait " + std::to_string(ms)); }
  DrawSurface* Screen() override { return screen; }
  void SetCursorPos(int x, int y) override {
    calls.push_back("cursor " + std::to_string(x) + "," + std::to_string(y));
  }
  void RestartCursor() override { calls.push_back("restart cursor"); }
  void ShowCursor() override { calls.push_back("show cursor"); }
  void PlayVoice(const char* name) override { calls.push_back(std::string("voice ") + name); }
  void DisableHitAreas() override { calls.push_back("disable areas"); }
  void SetHitArea(int index, int x, int y, int w, int h) override {
    calls.push_back("area " + std::to_string(index) + " " + std::to_string(x) + "," +
                    std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SetHitMask(int on) override { calls.push_back("mask " + std::to_string(on)); }
  bool CursorClientPos(int* x, int* y) override {
    *x = cursor_x;
    *y = cursor_y;
    return cursor_readable;
  }
  void ShowMessageBox(const char* text, const char* caption, uint32_t) override {
    boxes.push_back(std::string(caption ? caption : "(title)") + ": " + text);
  }
  void OutOfMemory() override { FAIL() << "out of memory"; }

  // The calls of one kind, in order.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }

 private:
  static bool Flag(const int32_t* flags, int n, int32_t* v) {
    if (n < 0 || n >= 800) return false;
    *v = flags[n];
    return true;
  }
};

// Glyphs of fixed shapes: a single-byte character advances the font width, a
// double-byte one twice that; the box is one pixel in from each side and the
// cell's full height, fully covered; spaces are the empty 1 x 1 box. Text
// output is recorded as RecordingRasterizer does.
class FixedGlyphs : public RecordingRasterizer {
 public:
  const platform::GlyphBitmap& Glyph(const LogFont& font, platform::CharCode code) override {
    const int half = font.width > 0 ? font.width : 1;
    glyph_ = platform::GlyphBitmap{};
    glyph_.advance = code > 0xFF ? 2 * half : half;
    const bool space = code == ' ' || code == 0x8140;
    if (!space && glyph_.advance > 2) {
      glyph_.width = glyph_.advance - 2;
      glyph_.height = font.height;
      glyph_.pitch = (glyph_.width + 3) & ~3;
      glyph_.origin_x = 1;
      glyph_.origin_y = Ascent(font);
      glyph_.coverage.assign(static_cast<size_t>(glyph_.pitch) * glyph_.height, 0);
      for (int y = 0; y < glyph_.height; ++y)
        for (int x = 0; x < glyph_.width; ++x)
          glyph_.coverage[static_cast<size_t>(y) * glyph_.pitch + x] = coverage;
    } else {
      glyph_.coverage.assign(4, 0);
    }
    return glyph_;
  }
  platform::FontMetrics Metrics(const LogFont& font) override {
    platform::FontMetrics m;
    m.height = font.height;
    m.ascent = Ascent(font);
    m.descent = font.height - m.ascent;
    return m;
  }
  static int Ascent(const LogFont& font) { return font.height * 3 / 4; }

  uint8_t coverage = 64;

 private:
  platform::GlyphBitmap glyph_;
};

// A renderer of either format with its screen, a text host wired to it and a
// started TextSystem.
struct TextRig {
  explicit TextRig(int bits = 32, int full_colour = 0) {
    platform::headless::SetDesktop({1920, 1080, bits, 60});
    if (bits == 16)
      renderer = std::make_unique<Renderer16>();
    else
      renderer = std::make_unique<Renderer32>();
    RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, bits, 0};
    EXPECT_EQ(renderer->Init(&desc), 0);
    host.renderer = renderer.get();
    host.screen = renderer->GetPrimarySurface();
    host.full_colour = full_colour;
    host.folder = Folder();
    text.SetHost(&host);
  }
  ~TextRig() {
    text.ReleaseSurfaces();
    text.SetHost(nullptr);
    platform::headless::SetDesktop({1920, 1080, 32, 60});
  }

  // A scratch folder named after the running test, where fonttype.txt goes.
  static std::string Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p = std::filesystem::path(QUILVE_BUILD_DIR) / "text_scratch" /
                              (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }

  void Start() {
    ASSERT_EQ(text.Init(), 1);
    host.calls.clear();
  }

  // Entry 0 holds the text as given (no expansion), with an optional speaker.
  void SetEntry(const std::string& line, const char* speaker = nullptr,
                const char* voice = nullptr) {
    text.PushMessage(nullptr, nullptr, "", nullptr);
    text.ReplaceNewestEntry(voice, speaker, line.c_str());
  }

  // The glyphs of the current layout, in order.
  std::vector<QueuedGlyph> Glyphs() const {
    std::vector<QueuedGlyph> out;
    for (const QueuedGlyph* g = text.glyph_list(); g && g->valid; g = g->next) out.push_back(*g);
    return out;
  }
  std::vector<TextRun> Runs() const {
    std::vector<TextRun> out;
    for (const TextRun* r = text.run_list(); r && r->valid; r = r->next) out.push_back(*r);
    return out;
  }
  // Lays the text out as entry 0 and gives its glyphs.
  std::vector<QueuedGlyph> Layout(const std::string& line, const char* speaker = nullptr) {
    SetEntry(line, speaker);
    EXPECT_EQ(text.RenderHistoryLine(0), 1);
    return Glyphs();
  }
  // Every step of the page until it is complete; the number of steps.
  int DrawPage(DrawSurface* target = nullptr, int index = 0) {
    text.BeginPage(target, 0);
    int steps = 1;
    while (text.DrawQueuedGlyphs(target, index) != 0) ++steps;
    return steps;
  }

  std::unique_ptr<Renderer> renderer;
  RecordingTextHost host;
  TextSystem text;
};
