// sound_constants.h: the fixed numbers of the sound system: handles, limits,
// stream geometry, fade states and the result codes its callers test.
#pragma once

#include <cstdint>

using SoundHandle = uint32_t;  // channel index << 16 | copy index

constexpr SoundHandle CHANNEL_VOICE = 0x10000;
constexpr SoundHandle CHANNEL_EFFECT_A = 0x30000;
constexpr SoundHandle CHANNEL_EFFECT_B = 0x40000;
constexpr SoundHandle CHANNEL_SE_FIRST = 0x50000;

constexpr int MAX_SOUND_COPIES = 10;
constexpr int FIRST_FREE_CHANNEL = 27;  // 0..26 are the fixed channels
constexpr uint32_t BLANK_SOUND_BYTES = 88200;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr int DSBFREQUENCY_MIN = 100;
constexpr int DSBFREQUENCY_MAX = 100000;

constexpr int STREAM_RING_SECONDS = 4;
constexpr int STREAM_CHUNK_COUNT = 16;
constexpr int STREAM_CARRY_BYTES = 8192;
constexpr int STREAM_MODE_ONCE = 1;
constexpr int STREAM_MODE_LOOP = 2;
constexpr int VORBIS_STAGE_SAMPLES = 4096;
constexpr uint32_t kOggFeedBytes = 4096;  // one block handed to the Ogg sync state
constexpr int STREAM_TIMER_MS = 60;

constexpr int FADE_NONE = 0;
constexpr int FADE_CUT = 1;
constexpr int FADE_OUT = 2;
constexpr int32_t FADE_END_VOLUME = -9800;

constexpr uint32_t WM_SOUND_TIMER = 0x8001;

// Kinds of loaded sound.
constexpr int SOUND_KIND_NONE = 0;
constexpr int SOUND_KIND_WAV = 1;
constexpr int SOUND_KIND_OGG = 2;

// The largest sound held or declared: a PZW size or WAV data size beyond this
// is refused rather than allocated.
constexpr uint32_t kMaxSoundBytes = 256u << 20;

// The HRESULT values Init reports.
constexpr int32_t SOUND_S_OK = 0;
constexpr int32_t SOUND_E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t SOUND_CO_E_NOTINITIALIZED = static_cast<int32_t>(0x800401F0u);
constexpr int32_t SOUND_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t SOUND_E_NODEVICE = static_cast<int32_t>(0x88780078u);  // no audio driver
