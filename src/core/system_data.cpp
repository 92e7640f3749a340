// system_data.cpp: defaults, sound presets, play time and the file of SystemData.
#include "core/system_data.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/save_record_io.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sj_literal.h"
#include "script/save_record_text.h"

namespace {

// Keeps the settings payload usable from construction through loading and saving. The constructor
// fills in defaults, Load copies a file's bytes over them and then resets values outside their
// ranges, and Save adds the play time before writing the payload out. The sound presets change
// only the current sound block and the per-speaker voice switches, while a separate user block
// holds the player's own mix. The payload is read and written as raw bytes, so its layout is the
// file format.
constexpr int kPresetGlobalFlags[] = {12, 13, 14, 15, 16, 121, 140, 173, 216, 217};
constexpr uint8_t kDefaultColourSettings[17] = {255, 255, 255, 255, 255, 64, 64, 128, 255,
                                                255, 255, 255, 255, 0,   0,  0,  255};
constexpr uint8_t kDefaultWindowColour[3] = {64, 64, 64};

struct SoundPreset {
  uint8_t master, music, voice, effect;
  uint8_t categories_0_7[8];
  uint8_t categories_8_19;
};

constexpr SoundPreset kSoundPresets[] = {
    {100, 70, 100, 80, {90, 80, 80, 80, 80, 80, 80, 80}, 100},
    {100, 70, 100, 60, {60, 40, 60, 60, 40, 60, 60, 80}, 100},
    {100, 70, 100, 0, {90, 80, 0, 0, 80, 0, 0, 86}, 100},
    {100, 70, 100, 60, {90, 70, 60, 60, 70, 60, 60, 85}, 100},
    {100, 70, 80, 80, {80, 80, 80, 80, 80, 80, 80, 80}, 80},
};
// One past the last table entry and tested before the table, so a sixth preset added there would
// never be reached under this number.
constexpr int kUserPreset = 5;
constexpr int kPresetCategoryVolumes = 20;  // volumes 20..29 keep their values
constexpr int kPresetCategoryMutes = 18;    // mutes 18..29 keep their values

// A field that a file may bring in out of range: count values of width bytes
// (1 or 4, unsigned) every stride bytes from offset, each within min..max.
struct FieldRange {
  size_t offset;
  int width;
  int count;
  int stride;
  uint32_t min;
  uint32_t max;
};

// Entries with a count above 1 rely on neighbouring fields: five bytes from skip_unread and three
// 32-bit values from full_face_animation_on. Reordering the payload's fields would make them check
// the wrong ones.
constexpr FieldRange kPayloadRanges[] = {
    {offsetof(SystemDataPayload, full_screen), 1, 1, 1, 0, 1},
    {offsetof(SystemDataPayload, effect_mode), 1, 1, 1, 0, 2},
    {offsetof(SystemDataPayload, skip_unread), 1, 5, 1, 0, 1},  // through the H-key toggle
    {offsetof(SystemDataPayload, text_speed), 4, 1, 4, 1, 200},
    {offsetof(SystemDataPayload, auto_speed), 4, 1, 4, 0, 50},
    {offsetof(SystemDataPayload, text_mode), 4, 1, 4, 0, 4},
    {offsetof(SystemDataPayload, replay_music), 1, kReplaySceneCount, 1, 0, kMusicNumberLimit - 1},
    {offsetof(SystemDataPayload, full_face_animation_on), 4, 3, 4, 0, 1},
    {offsetof(SystemDataPayload, voice_off), 1, kSpeakerCount, 1, 0, 1},
};

// Within each of the three sound blocks.
constexpr FieldRange kSoundRanges[] = {
    {offsetof(SoundSettings, master_volume), 1, 4, 2, 0, 100},
    {offsetof(SoundSettings, master_mute), 1, 4, 2, 0, 1},
    {offsetof(SoundSettings, category_volume), 1, kSoundCategoryCount, 1, 0, 100},
    {offsetof(SoundSettings, category_mute), 1, kSoundCategoryCount, 1, 0, 1},
};

constexpr size_t kSoundBlocks[] = {offsetof(SystemDataPayload, sound_current),
                                   offsetof(SystemDataPayload, sound_user),
                                   offsetof(SystemDataPayload, sound_default)};

// Each value is judged alone, so one bad entry does not cost its neighbours. The comparison is
// unsigned: a negative 32-bit value reads as a huge one and is reset too. In the sound blocks a
// stride of 2 steps over the mute that sits between two volumes.
void ResetOutOfRange(uint8_t* loaded, const uint8_t* defaults, size_t base,
                     const FieldRange& range) {
  for (int i = 0; i < range.count; ++i) {
    const size_t at = base + range.offset + static_cast<size_t>(i * range.stride);
    uint32_t value = 0;
    if (range.width == 1)
      value = loaded[at];
    else
      std::memcpy(&value, loaded + at, sizeof value);
    if (value < range.min || value > range.max)
      std::memcpy(loaded + at, defaults + at, static_cast<size_t>(range.width));
  }
}

// The category volumes above the presets' reach matter most here: no table preset writes them, so
// the 80 given to the current block is what remains there.
void SetAllSoundBlocks(SystemDataPayload& p) {
  SoundSettings* blocks[] = {&p.sound_current, &p.sound_user, &p.sound_default};
  for (SoundSettings* s : blocks) {
    std::memset(s, 0, sizeof *s);
    s->master_volume = 100;
    s->music_volume = 70;
    s->voice_volume = 100;
    s->effect_volume = 80;
    std::fill(std::begin(s->category_volume), std::end(s->category_volume),
              s == &p.sound_current ? 80 : 100);
  }
}

}  // namespace

SystemData::SystemData() {
  // Clearing must come first: SetDefaults only sets its ten global flags to 1 and leaves the
  // others as they are.
  std::memset(&payload_, 0, sizeof payload_);
  payload_.reserved3 = -1;
  SetDefaults();
  SetSoundDefaults();
}

SystemData::~SystemData() = default;

void SystemData::SetDefaults() {
  SystemDataPayload& p = payload_;
  p.full_screen = 0;
  p.effect_mode = 0;
  p.skip_unread = 0;
  p.skip_after_choice = 0;
  p.auto_after_choice = 0;
  p.confirmations = 1;
  p.h_key_toggle = 1;
  p.text_speed = 100;
  p.auto_speed = 30;
  std::memcpy(p.colour_settings, kDefaultColourSettings, sizeof p.colour_settings);
  std::memcpy(p.window_colour, kDefaultWindowColour, sizeof p.window_colour);
  p.text_mode = 0;
  p.full_face_animation_on = 1;
  p.eye_animation_on = 1;
  p.mouth_animation_on = 1;
  p.reserved2 = 1;
  // The name is copied without its terminator, so the zeros written here are what end the string.
  std::memset(p.font_face, 0, sizeof p.font_face);
  const char* face = u8"ＭＳ ゴシック"_sj;
  std::memcpy(p.font_face, face, std::strlen(face));
  p.play_seconds = 0;
  p.play_count = 0;
  for (const int flag : kPresetGlobalFlags) p.global_flags[flag] = 1;
}

// The order matters: preset 1 is built in the current block only to be copied to the user and
// default blocks, then preset 0 replaces it as the current mix. The copies overwrite all that
// SetAllSoundBlocks put in those two blocks.
void SystemData::SetSoundDefaults() {
  SetAllSoundBlocks(payload_);
  ApplySoundPreset(1);
  payload_.sound_user = payload_.sound_current;
  payload_.sound_default = payload_.sound_current;
  ApplySoundPreset(0);
  std::memset(payload_.voice_off, 0, sizeof payload_.voice_off);
}

void SystemData::ApplySoundPreset(int n) {
  SoundSettings& s = payload_.sound_current;
  if (n == kUserPreset) {
    // The whole block is copied, so the user's mutes and all category volumes come back, unlike
    // with a table preset.
    s = payload_.sound_user;
    std::memset(payload_.voice_off, 0, sizeof payload_.voice_off);
    return;
  }
  if (n < 0 || n >= static_cast<int>(std::size(kSoundPresets))) return;
  const SoundPreset& preset = kSoundPresets[n];
  s.master_volume = preset.master;
  s.music_volume = preset.music;
  s.voice_volume = preset.voice;
  s.effect_volume = preset.effect;
  s.master_mute = s.music_mute = s.voice_mute = s.effect_mute = 0;
  for (int c = 0; c < kPresetCategoryVolumes; ++c)
    s.category_volume[c] = c < 8 ? preset.categories_0_7[c] : preset.categories_8_19;
  std::memset(s.category_mute, 0, kPresetCategoryMutes);
  std::memset(payload_.voice_off, 0, sizeof payload_.voice_off);
}

void SystemData::SetFolder(const std::string& folder) {
  path_ = DataFilePath(folder, kSystemDataFileName);
}

void SystemData::AddPlayTime(uint32_t now) {
  if (start_time_ == nullptr) return;
  // Unsigned subtraction stays right when the millisecond clock wraps past zero, as long as calls
  // are less than about 49 days apart. With a start of 1000 and now 4750, 3 seconds are added and
  // the start becomes 4000, leaving 750 ms for next time.
  const uint32_t seconds = (now - *start_time_) / 1000u;
  payload_.play_seconds += seconds;
  *start_time_ += seconds * 1000u;
}

int SystemData::Save() {
  // Counted before writing so the file includes it. If the write fails, the seconds stay in the
  // payload and the start has moved on, so a later Save does not count them twice.
  AddPlayTime(platform::TimeGetTime());
  if (path_.empty()) SetFolder(platform::ProgramFolder());
  if (!WriteScrambledFile(path_, &payload_, static_cast<int>(sizeof payload_), &scrambler_))
    return 0;
  damage_.NoteWritten();
  return 1;
}

int SystemData::Load() {
  if (path_.empty()) SetFolder(platform::ProgramFolder());
  platform::RemoveStaleTemporaries(path_.c_str());
  MemoryStream plain;
  const StoredFile state =
      ReadScrambledFile(path_, static_cast<int>(sizeof payload_), &scrambler_, &plain);
  // Reported before the early return, so the keeper hears of failed reads as well.
  damage_.NoteRead(path_, kSystemDataFileName, state);
  if (state != StoredFile::kWhole && state != StoredFile::kWrongSize) return 0;
  // A shorter file fills the payload from the start; the rest keeps its values.
  const size_t n = std::min(static_cast<size_t>(plain.Length()), sizeof payload_);
  // Bytes past the payload's size in a longer file are ignored.
  if (n > 0) std::memcpy(&payload_, plain.Data(), n);
  SanitizeLoaded();
  return 1;
}

void SystemData::SanitizeLoaded() {
  TerminateTextField(payload_.replay_backgrounds);
  TerminateTextField(payload_.font_face);
  // Built once, on the first load. Its constructor never calls Load, so this does not recurse.
  static const SystemData defaults;
  auto* loaded = reinterpret_cast<uint8_t*>(&payload_);
  const auto* fresh = reinterpret_cast<const uint8_t*>(&defaults.payload_);
  for (const FieldRange& range : kPayloadRanges) ResetOutOfRange(loaded, fresh, 0, range);
  for (const size_t block : kSoundBlocks)
    for (const FieldRange& range : kSoundRanges) ResetOutOfRange(loaded, fresh, block, range);
}
