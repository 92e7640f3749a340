// volume_layout.h: the volume screen's tables: what each row sets, its test
// sound and channel, the speakers' flags, and where everything sits on the
// page and on the sheets "p_volume" and "p_volume2".
#pragma once

#include <cstdint>

#include "graphics/surface_rect.h"
#include "screens/lit_button.h"
#include "screens/volume_scene.h"
#include "script/system_data_layout.h"

namespace volume_layout {

// Rows 4 to 7 show these sound categories.
constexpr int kRowCategories[4] = {0, 4, 5, 6};

// Row k's test (k = 1..7): its sound and channel; row 1 is music number 99.
struct TestSound {
  const char* name;
  SoundHandle channel;
};
constexpr TestSound kTestSounds[kVolumeTests] = {
    {nullptr, 0},
    {"test_voice", CHANNEL_VOICE},
    {"test_se", CHANNEL_EFFECT_B},
    {"test_bgv", 0x50000},
    {"test_bgvplay", 0x60000},
    {"test_selp", 0x70000},
    {"test_hselp", 0x80000},
};

// The global flag that shows each speaker; kAlwaysShown for the last.
constexpr int kAlwaysShown = -5;
constexpr int kSpeakerFlags[kVolumeSpeakers] = {20, 21, 22, 23, 25, 24, 35, 26, 27, 30,          28,
                                                29, 31, 34, 33, 36, 36, 36, 32, 37, kAlwaysShown};

// The row's volume and mute in the current settings.
inline uint8_t* RowVolume(SoundSettings& s, int row) {
  switch (row) {
    case 0: return &s.master_volume;
    case 1: return &s.music_volume;
    case 2: return &s.voice_volume;
    case 3: return &s.effect_volume;
    default: return &s.category_volume[kRowCategories[(row - 4) & 3]];
  }
}
inline uint8_t* RowMute(SoundSettings& s, int row) {
  switch (row) {
    case 0: return &s.master_mute;
    case 1: return &s.music_mute;
    case 2: return &s.voice_mute;
    case 3: return &s.effect_mute;
    default: return &s.category_mute[kRowCategories[(row - 4) & 3]];
  }
}

// Page positions.
constexpr int kRowPitch = 70;
constexpr int kSliderX = 41, kSliderY = 149, kSliderW = 401, kSliderH = 30;
constexpr int kKnobY = 148, kKnobBaseX = 32, kKnobTravel = 400;
constexpr int kStripX0 = 32, kStripX1 = 451;  // what a knob can cover
constexpr int kButtonW = 72, kButtonH = 18;
constexpr int kTestX = 301, kMuteX = 381, kButtonRowY = 125;
constexpr int kSwitchX = 573, kSwitchY = 184, kPortraitX = 520, kPortraitY = 158;
constexpr int kSpeakerColumnPitch = 160, kSpeakerRowPitch = 53, kSpeakersPerColumn = 7;
constexpr int kPortraitW = 136, kPortraitH = 46;
constexpr int kSliderMinX = 39, kSliderMaxX = 440;

constexpr LitButton kButtons[] = {
    {VOLUME_HIT_DEFAULTS, 521, 611, 216, 40, {216, 838, 432, 878}},
    {VOLUME_HIT_RETURN, 829, 715, 176, 35, {176, 768, 352, 803}},
    {VOLUME_HIT_CONFIG, 629, 715, 176, 35, {176, 803, 352, 838}},
};

inline int SwitchX(int c) { return kSwitchX + kSpeakerColumnPitch * (c / kSpeakersPerColumn); }
inline int SwitchY(int c) { return kSwitchY + kSpeakerRowPitch * (c % kSpeakersPerColumn); }
inline int PortraitX(int c) { return kPortraitX + kSpeakerColumnPitch * (c / kSpeakersPerColumn); }
inline int PortraitY(int c) { return kPortraitY + kSpeakerRowPitch * (c % kSpeakersPerColumn); }
inline int ButtonRowY(int row) { return kButtonRowY + kRowPitch * row; }

// Sheet "p_volume" below the page.
constexpr SurfaceRect kKnob{936, 768, 955, 800};
constexpr int kKnobMaskX = 974;
constexpr SurfaceRect kKnobLit{955, 768, 974, 800};
constexpr int kKnobLitMaskX = 993;
// The switch pictures by column: muted (off), unmuted (on), lit muted, lit unmuted.
constexpr int kSwitchOffX = 648, kSwitchOnX = 864, kSwitchLitOffX = 720, kSwitchLitOnX = 792;
constexpr int kMasterSheetY = 768;
constexpr int kRowSheetY = 786;      // + 18 (k - 1)
constexpr int kSpeakerSheetY = 912;  // + 18 c
constexpr int kTestOnX = 576, kTestLitX = 504;
constexpr int kPortraitSheetY = 878;  // + 46 c; hidden at x 0, shown at x 136

inline SurfaceRect SheetButton(int x, int y) { return {x, y, x + kButtonW, y + kButtonH}; }
inline int RowSheetY(int row) { return kRowSheetY + kButtonH * (row - 1); }
inline int SpeakerSheetY(int c) { return kSpeakerSheetY + kButtonH * c; }

// Sheet "p_volume2": one caption strip for the lit control.
constexpr int kCaptionX = 439, kCaptionY = 54, kCaptionW = 496, kCaptionH = 26;
constexpr int kCaptionTestsY = 208, kCaptionSwitchesY = 234;

}  // namespace volume_layout
