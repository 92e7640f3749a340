// movie_encoder.h: writes a short movie of a known picture and tone (MPEG-4
// video and Vorbis sound in Matroska, with ffmpeg), so the demo game and the
// tests have a real movie without shipping one.
#pragma once

#include <cstdint>

namespace platform {

struct TestClipSpec {
  int width = 1024;
  int height = 768;
  int fps = 25;
  int frames = 50;
  int audio_rate = 48000;  // resampled to the mixer's rate when played
  int audio_channels = 2;
};

// Eight upright bars over the top three quarters; below them a dark strip in
// which a white block moves one step per frame. The colour at (x, y) of frame
// i as drawn, 0x00RRGGBB, before compression.
uint32_t TestClipColour(const TestClipSpec& spec, int x, int y, int frame);
// The bar colours, left to right.
constexpr uint32_t kTestClipBars[8] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                       0xC000C0, 0xC00000, 0x0000C0, 0x202020};

// Writes the clip to a CP932 path; false (with nothing useful left) when an
// encoder or the file is not available.
bool EncodeTestClip(const char* path, const TestClipSpec& spec);

}  // namespace platform
