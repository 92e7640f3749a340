// anime_system.h: AnimeSystem, the wait cursor and face animations. For now
// it holds its start-up state only.
#pragma once

class AnimeSystem {
 public:
  AnimeSystem() = default;
  AnimeSystem(const AnimeSystem&) = delete;
  AnimeSystem& operator=(const AnimeSystem&) = delete;
  virtual ~AnimeSystem() = default;

  int LoadCursor() {
    cursor_loaded_ = 1;
    return 1;
  }
  void HideCursor() {}
  void Release() { cursor_loaded_ = 0; }
  int cursor_loaded() const { return cursor_loaded_; }

 private:
  int cursor_loaded_ = 0;
};
