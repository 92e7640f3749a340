// picture_host_fake.h: a recording host for the face animation and the weather
// on an uninitialised renderer of either depth: a 1024 x 768 screen, pictures
// painted on request, face records, switches and the timer calls in order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "graphics/anime_host.h"
#include "graphics/draw_surface.h"
#include "graphics/particle_host.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "platform/encoding.h"

// 0x00RRGGBB at a point, whatever the surface's format.
using PictureColour = std::function<uint32_t(int32_t x, int32_t y)>;

// Keeps the top five bits of each byte and ignores anything above bit 23. 0x2C3296 gives 5, 6 and
// 18, packed as 0x14D2.
inline uint16_t To555(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 |
                               ((rgb >> 3) & 0x1F));
}

// The raw pixel (RGB555 or 0x00RRGGBB) at (x, y).
inline uint32_t PixelAt(Surface* s, int32_t x, int32_t y) {
  // Pitch counts pixels, not bytes, since it indexes a typed pointer. The result is raw, so values
  // compare only between surfaces of one format.
  void* p = s->Lock();
  if (s->PixelFormat() == PIXEL_FORMAT_RGB555) return static_cast<uint16_t*>(p)[y * s->Pitch() + x];
  return static_cast<uint32_t*>(p)[y * s->Pitch() + x];
}

// Takes 0x00RRGGBB and converts it for the surface; use SetRawPixel for a value that came from
// PixelAt.
inline void SetPixelAt(Surface* s, int32_t x, int32_t y, uint32_t rgb) {
  void* p = s->Lock();
  if (s->PixelFormat() == PIXEL_FORMAT_RGB555)
    static_cast<uint16_t*>(p)[y * s->Pitch() + x] = To555(rgb);
  else
    static_cast<uint32_t*>(p)[y * s->Pitch() + x] = rgb & 0x00FFFFFFu;
}

// Stores the value as it is. Sending an RGB555 value through SetPixelAt would convert it a second
// time and change the colour.
inline void SetRawPixel(Surface* s, int32_t x, int32_t y, uint32_t raw) {
  void* p = s->Lock();
  if (s->PixelFormat() == PIXEL_FORMAT_RGB555)
    static_cast<uint16_t*>(p)[y * s->Pitch() + x] = static_cast<uint16_t>(raw);
  else
    static_cast<uint32_t*>(p)[y * s->Pitch() + x] = raw;
}

// Calls colour once per pixel with the surface's own coordinates, and cuts the result to the
// format, so the function may return stray high bits.
inline void Paint(Surface* s, const PictureColour& colour) {
  void* p = s->Lock();
  const bool sixteen = s->PixelFormat() == PIXEL_FORMAT_RGB555;
  for (int32_t y = 0; y < s->Height(); ++y) {
    for (int32_t x = 0; x < s->Width(); ++x) {
      const size_t at = static_cast<size_t>(y) * s->Pitch() + x;
      if (sixteen)
        static_cast<uint16_t*>(p)[at] = To555(colour(x, y));
      else
        static_cast<uint32_t*>(p)[at] = colour(x, y) & 0x00FFFFFFu;
    }
  }
}

// Covers the visible width of each row and leaves out the padding, so surfaces with different
// pitches can match. Pass an earlier result as crc to chain surfaces; zero starts afresh.
inline uint32_t SurfaceChecksum(Surface* s, uLong crc = 0) {
  if (crc == 0) crc = crc32(0, nullptr, 0);
  const int bytes = s->PixelFormat() == PIXEL_FORMAT_RGB555 ? 2 : 4;
  const auto* base = static_cast<const Bytef*>(s->Lock());
  for (int32_t y = 0; y < s->Height(); ++y)
    crc = crc32(crc, base + static_cast<size_t>(y) * s->Pitch() * bytes,
                static_cast<uInt>(s->Width() * bytes));
  return static_cast<uint32_t>(crc);
}

// Full-face records keep their group in name, because FindFullAnime searches by that field.
struct FakeFaceRecord {
  std::string name;
  std::string group;  // mouth records: the mouth group
  int index = 0;      // full-face records: index within the group
  FaceValues values;
};

// One object stands in for both host interfaces, with public members that a test sets or reads
// directly. Surfaces are raw pointers that the fake does not delete; a test can give one back
// through the renderer's DestroySurface.
class FakePictureHost final : public AnimeHost, public ParticleHost {
 public:
  explicit FakePictureHost(bool sixteen) {
    if (sixteen)
      renderer_ = std::make_unique<Renderer16>();
    else
      renderer_ = std::make_unique<Renderer32>();
    screen_ = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
    screen_->Create(1024, 768);
    screen_->Fill(0, nullptr);
  }

  struct Picture {
    int32_t width, height;
    PictureColour colour;
  };
  // Names must match exactly here, unlike those of the face records, which are compared without
  // regard to case.
  std::map<std::string, Picture> pictures;
  // One text per call, in order: "load name", "set id period" or "kill id". Tests clear it before
  // the step they check.
  std::vector<std::string> calls;
  std::map<uint32_t, uint32_t> timers;  // armed id -> period
  std::vector<FakeFaceRecord> mepachi, kuti, full;
  int32_t timing[3] = {};
  bool has_timing = true;
  int page_ready = 1, mouth_on = 1, full_on = 1, play_full_on = 1;
  // The bottom 132 rows of the screen.
  SurfaceRect area{0, 636, 1024, 768};

  Renderer* PictureRenderer() override { return renderer_.get(); }
  DrawSurface* Screen() override { return screen_; }
  // Has the same pixel format as the screen, and leaves no entry in calls.
  DrawSurface* NewSurface(int32_t w, int32_t h) {
    DrawSurface* s = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
    s->Create(w, h);
    return s;
  }
  // The call is recorded even when it fails, and the surface loses its old contents before the
  // name is looked up. Returns 1 on success and 0 for an unknown name or a failed Create.
  int LoadPicture(Surface* surface, const char* name) override {
    calls.push_back(std::string("load ") + name);
    surface->Destroy();
    const auto it = pictures.find(name);
    if (it == pictures.end() || surface->Create(it->second.width, it->second.height) != 0) return 0;
    Paint(surface, it->second.colour);
    return 1;
  }
  // Setting an armed timer again replaces its period, so timers holds the latest value while calls
  // keeps both.
  void SetWindowTimer(uint32_t id, uint32_t period) override {
    calls.push_back("set " + std::to_string(id) + " " + std::to_string(period));
    timers[id] = period;
  }
  void KillWindowTimer(uint32_t id) override {
    calls.push_back("kill " + std::to_string(id));
    timers.erase(id);
  }

  bool FindMepachi(const char* name, FaceValues* out) override {
    return Find(mepachi, name, nullptr, -1, out);
  }
  bool FindKuti(const char* name, FaceValues* out) override {
    return Find(kuti, name, nullptr, -1, out);
  }
  bool FindKutiInGroup(const char* name, const char* group, FaceValues* out) override {
    return Find(kuti, name, group, -1, out);
  }
  // The group goes in as the name to search for, together with the index; the other searches pass
  // -1 to accept any index.
  bool FindFullAnime(int index, const char* group, FaceValues* out) override {
    return Find(full, group, nullptr, index, out);
  }
  // Clearing has_timing lets a test act out a host without timing data.
  int32_t* MepachiTime() override { return has_timing ? timing : nullptr; }
  int PageReady() override { return page_ready; }
  int MouthAnimationOn() override { return mouth_on; }
  int FullAnimationOn() override { return full_on; }
  int PlayFullAnimationOn() override { return play_full_on; }
  SurfaceRect MessageArea() override { return area; }

 private:
  // The first match in list order wins. A null group or a negative index switches that test off,
  // and out stays untouched when nothing matches.
  static bool Find(const std::vector<FakeFaceRecord>& records, const char* name, const char* group,
                   int index, FaceValues* out) {
    for (const FakeFaceRecord& r : records) {
      if (platform::CompareNoCase(r.name.c_str(), name) != 0) continue;
      if (group && platform::CompareNoCase(r.group.c_str(), group) != 0) continue;
      if (index >= 0 && r.index != index) continue;
      *out = r.values;
      // Points into the record's own string, so the records must not be changed or added to while
      // the result is in use.
      out->name = r.name.c_str();
      return true;
    }
    return false;
  }

  std::unique_ptr<Renderer> renderer_;
  DrawSurface* screen_ = nullptr;
};

// Values 1 to 12 in order.
inline FaceValues Values(std::initializer_list<int32_t> v) {
  FaceValues f;
  // Counting starts at 1, so value[0] is not set here: Values({5, 7}) fills value[1] and value[2].
  int n = 1;
  for (int32_t x : v) f.value[n++] = x;
  return f;
}
