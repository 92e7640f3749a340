// text_system.h: TextSystem, the message window, its history and log. For now
// it holds the face and mode start-up gives it.
#pragma once

#include <string>

#include "graphics/surface_rect.h"
#include "platform/glyphs.h"
#include "text/log_font.h"

class DrawSurface;
struct DeviceContext;

class TextSystem {
 public:
  TextSystem() = default;
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;
  virtual ~TextSystem() = default;

  int Init() {
    initialised_ = 1;
    return 1;
  }
  void SetFace(const char* face) { face_ = face ? face : ""; }
  void SetMode(int mode) { mode_ = mode; }
  void FreeLines() {}
  void ReleaseSurfaces() { initialised_ = 0; }

  int initialised() const { return initialised_; }
  const std::string& face() const { return face_; }
  int mode() const { return mode_; }

  // ---- Stand-ins for what the screens call of the page, the history and the
  // message log; the message window replaces them. Until then no glyph is
  // ever queued, so a page is complete as soon as it starts.
  int DrawQueuedGlyphs(DrawSurface* /*target*/, int /*history_index*/, int /*ignored*/) { return 0; }
  void BeginPage(DrawSurface* /*target*/, int /*style*/) {}
  int RenderHistoryLine(int /*index*/) { return -1; }
  void ReplaceNewestEntry(const char* /*voice*/, const char* /*speaker*/, const char* /*text*/) {}
  void PlayLineVoice(int /*index*/) {}
  // The device context carries no font here, so the font that GDI would have
  // selected into it comes along.
  void DrawGlyphString(DeviceContext* /*dc*/, const LogFont& /*font*/, int /*x*/, int /*y*/,
                       const char* /*text*/, DrawSurface* /*surface*/) {}
  void InitLogScreen() {}
  void DrawLogPage(int /*ignored*/) {}
  void DrawLogFrame(DrawSurface* /*target*/, int /*highlighted*/, int /*ignored*/, int /*ignored2*/) {}
  void DragLogScrollbar() {}
  void PlayLogVoiceForKey(int /*index*/) {}
  void SetDefaultWindowRect() {}
  void LogScrollToFirst() {}
  void LogScrollStep() {}
  void LogScrollToLast() {}
  int log_scroll() const { return 0; }
  void SetLogScroll(int /*scroll*/) {}
  int page_ready() const { return page_ready_; }
  void SetPageReady(int ready) { page_ready_ = ready; }
  SurfaceRect text_rect() const { return {10, 636, 1024, 768}; }
  SurfaceRect message_area() const { return {0, 636, 1024, 768}; }
  const char* message_font(int /*index*/) const {
    return face_.empty() ? platform::DefaultFaceName() : face_.c_str();
  }
  // ---- End of the stand-ins.

 private:
  int initialised_ = 0;
  std::string face_;
  int mode_ = 0;
  int page_ready_ = 1;
};
