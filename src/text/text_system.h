// text_system.h: TextSystem, the message window, its history and log. For now
// it holds the face and mode start-up gives it.
#pragma once

#include <string>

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

 private:
  int initialised_ = 0;
  std::string face_;
  int mode_ = 0;
};
