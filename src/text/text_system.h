// text_system.h: TextSystem, the message window, its history and log. For now
// it holds the face and mode start-up gives it.
#pragma once

#include <string>

#include "base/string.h"

class DrawSurface;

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
  void SetFace(const char* face) {
    face_ = face ? face : "";
    message_font_ = face_.c_str();
  }
  void SetMode(int mode) { mode_ = mode; }
  void FreeLines() {}
  void ReleaseSurfaces() { initialised_ = 0; }

  // ---- Stand-in until the message window arrives: the calls the interpreter
  // makes, doing nothing yet.
  void ResetLine() {}
  void SetString(const char* /*text*/) {}
  void AddFontFace(const char* /*name*/) {}
  void SetSize(int /*size*/) {}
  void PushMessage(const char* /*voice*/, const char* /*speaker*/, const char* /*text*/, std::string* name_out) {
    if (name_out) name_out->clear();
  }
  int RenderHistoryLine(int /*index*/) { return -1; }
  void BeginPage(DrawSurface* /*target*/ = nullptr, int /*style*/ = 0) {}
  int DrawQueuedGlyphs(DrawSurface* /*target*/, int /*index*/ = -1, int /*ignored*/ = 0) { return 0; }
  const String& message_font(int /*i*/) const { return message_font_; }
  // ---- End of the stand-in's additions.

  int initialised() const { return initialised_; }
  const std::string& face() const { return face_; }
  int mode() const { return mode_; }

 private:
  int initialised_ = 0;
  std::string face_;
  String message_font_;
  int mode_ = 0;
};
