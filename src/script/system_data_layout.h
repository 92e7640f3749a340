// system_data_layout.h: the 62,708-byte payload of tv2_system.dat, read and
// written directly by every subsystem. The layout is the file format and is
// fixed by the asserts below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/play_state.h"

inline constexpr int kSoundCategoryCount = 30;
inline constexpr int kReplaySceneCount = 100;
inline constexpr int kReplayBackgroundSize = 20;
inline constexpr int kCgSeenCount = 1400;
inline constexpr int kReadMarkCount = 50000;
inline constexpr int kFontFaceSize = 508;
inline constexpr int kSpeakerCount = 21;
inline constexpr int kTextModeCount = 5;  // text_mode 0..4

// One block of sound settings; volumes 0..100, mutes 0 or 1.
struct SoundSettings {
  uint8_t master_volume;
  uint8_t master_mute;
  uint8_t music_volume;  // music and movies
  uint8_t music_mute;
  uint8_t voice_volume;
  uint8_t voice_mute;
  uint8_t effect_volume;
  uint8_t effect_mute;
  // Indexed by sound category, 0 to 29. The mute array runs parallel, so one index gives a
  // category's volume and its mute.
  uint8_t category_volume[kSoundCategoryCount];
  uint8_t category_mute[kSoundCategoryCount];
};
// Eight single bytes and two arrays of 30 make 68. With byte members only, the struct has
// alignment 1 and can start at an odd offset.
static_assert(sizeof(SoundSettings) == 68);
static_assert(offsetof(SoundSettings, category_volume) == 8);
static_assert(offsetof(SoundSettings, category_mute) == 38);

struct SystemDataPayload {
  uint8_t full_screen;
  uint8_t effect_mode;  // 0 full, 1 reduced, 2 none
  uint8_t skip_unread;  // 1 = skip mode passes unread lines too
  uint8_t skip_after_choice;
  uint8_t auto_after_choice;
  uint8_t confirmations;  // 1 = ask before overwriting, quitting and similar
  uint8_t h_key_toggle;
  // The three blocks start at 7, 75 and 143 and end at 211.
  SoundSettings sound_current;
  SoundSettings sound_user;
  SoundSettings sound_default;
  // Brings the offset from 211 to 212, a multiple of 4, so no hidden padding appears before
  // text_speed.
  uint8_t reserved0;
  uint32_t text_speed;          // 1..200
  uint32_t auto_speed;          // 0..50
  uint8_t colour_settings[17];  // stored, never read
  uint8_t window_colour[3];
  uint8_t reserved1[40];
  uint32_t text_mode;  // 0..4
  int32_t replay_positions[kReplaySceneCount];
  char replay_backgrounds[kReplaySceneCount][kReplayBackgroundSize];
  uint8_t replay_music[kReplaySceneCount];
  // FLAG_COUNT is defined elsewhere but is bound by this format: the offsets of this array and
  // cg_seen leave 3200 bytes, which is 800 flags of 4 bytes.
  int32_t global_flags[FLAG_COUNT];
  int32_t cg_seen[kCgSeenCount];
  int32_t scene_seen[kReplaySceneCount];
  // A whole byte per message serial, not a packed bit set, so a serial must lie in 0 to 49999.
  uint8_t read_marks[kReadMarkCount];  // bit 0 = message line with that serial was shown
  uint32_t full_face_animation_on;
  uint32_t eye_animation_on;
  uint32_t mouth_animation_on;
  uint32_t reserved2;
  char font_face[kFontFaceSize];
  int32_t reserved3;
  uint8_t voice_off[kSpeakerCount];  // 1 = speaker n's voices are not played
  // 21 speaker bytes and these 63 make 84, which keeps play_seconds on a 4-byte boundary. Another
  // speaker would have to take its byte from here.
  uint8_t reserved4[63];
  uint32_t play_seconds;
  uint32_t reserved5;
  uint32_t play_count;  // +1 per new game and per load
  uint8_t reserved6[100];
};

static_assert(offsetof(SystemDataPayload, sound_current) == 0x007);
static_assert(offsetof(SystemDataPayload, sound_user) == 0x04B);
static_assert(offsetof(SystemDataPayload, sound_default) == 0x08F);
static_assert(offsetof(SystemDataPayload, reserved0) == 0x0D3);
static_assert(offsetof(SystemDataPayload, text_speed) == 0x0D4);
static_assert(offsetof(SystemDataPayload, auto_speed) == 0x0D8);
static_assert(offsetof(SystemDataPayload, colour_settings) == 0x0DC);
static_assert(offsetof(SystemDataPayload, window_colour) == 0x0ED);
static_assert(offsetof(SystemDataPayload, reserved1) == 0x0F0);
static_assert(offsetof(SystemDataPayload, text_mode) == 0x118);
static_assert(offsetof(SystemDataPayload, replay_positions) == 0x11C);
static_assert(offsetof(SystemDataPayload, replay_backgrounds) == 0x2AC);
static_assert(offsetof(SystemDataPayload, replay_music) == 0xA7C);
static_assert(offsetof(SystemDataPayload, global_flags) == 0xAE0);
static_assert(offsetof(SystemDataPayload, cg_seen) == 0x1760);
static_assert(offsetof(SystemDataPayload, scene_seen) == 0x2D40);
static_assert(offsetof(SystemDataPayload, read_marks) == 0x2ED0);
static_assert(offsetof(SystemDataPayload, full_face_animation_on) == 0xF220);
static_assert(offsetof(SystemDataPayload, eye_animation_on) == 0xF224);
static_assert(offsetof(SystemDataPayload, mouth_animation_on) == 0xF228);
static_assert(offsetof(SystemDataPayload, reserved2) == 0xF22C);
static_assert(offsetof(SystemDataPayload, font_face) == 0xF230);
static_assert(offsetof(SystemDataPayload, reserved3) == 0xF42C);
static_assert(offsetof(SystemDataPayload, voice_off) == 0xF430);
static_assert(offsetof(SystemDataPayload, reserved4) == 0xF445);
static_assert(offsetof(SystemDataPayload, play_seconds) == 0xF484);
static_assert(offsetof(SystemDataPayload, reserved5) == 0xF488);
static_assert(offsetof(SystemDataPayload, play_count) == 0xF48C);
static_assert(offsetof(SystemDataPayload, reserved6) == 0xF490);
// The last field starts at 62608 and its 100 bytes end at 62708, a multiple of 4, so there is no
// tail padding.
static_assert(sizeof(SystemDataPayload) == 62708);
