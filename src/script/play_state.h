// play_state.h: the interpreter's resumable state, the tail of every save
// record. Saving copies it into a slot byte for byte and loading copies it
// back, so the layout is the file format and is fixed by the asserts below.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "save records are stored as little-endian memory images");

inline constexpr int FLAG_COUNT = 800;
inline constexpr int GOSUB_STACK_DEPTH = 10;
inline constexpr int kStringFlagCount = 121;
inline constexpr int kStringFlagSize = 101;
inline constexpr int kLayerCount = 20;
inline constexpr int kLayerNameSize = 20;
inline constexpr int kColourBackgroundBytes = 3;  // r, g, b at the start of layer 0's name
inline constexpr int kPathNameSize = 260;
inline constexpr int kSoundNameCount = 31;  // 0: looped effect; 1..21: channels 0x50000..0x190000
inline constexpr int kAmbientSoundCount = 21;
inline constexpr int kPictureSlotCount = 20;
inline constexpr int kColourModeCount = 20;
inline constexpr int kMusicNumberLimit = 100;    // music numbers 0..99, 0 = none
inline constexpr int kReservedEntryCount = 120;  // 10 groups of 12

// One entry of the reserved table; clearing a record sets both words to -1.
struct PlayStateReservedEntry {
  int32_t first;
  int32_t second;
  uint8_t rest[12];
};
static_assert(sizeof(PlayStateReservedEntry) == 20);

struct PlayState {
  int32_t position;          // opcode offset of the step under way
  int32_t message_position;  // last message line or Select; a load resumes there
  uint8_t music_number;
  uint8_t call_depth;  // 0..GOSUB_STACK_DEPTH
  uint8_t reserved0[2];
  int32_t return_stack[GOSUB_STACK_DEPTH];
  uint8_t resume_flag;  // 1 after a hand-over to the map or the action menu
  uint8_t reserved1;
  char background[kPathNameSize];
  uint8_t colour_background;
  uint8_t layer_marks[kLayerCount];  // entry l holds l while layer l is shown
  uint8_t reserved2;
  int32_t layer_x[kLayerCount];
  int32_t layer_y[kLayerCount];
  char layer_names[kLayerCount][kLayerNameSize];
  int32_t weather;
  char sound_names[kSoundNameCount][kPathNameSize];
  char picture_slot_names[kPictureSlotCount][kPathNameSize];
  char movie_name[kPathNameSize];
  int32_t movie_rect[4];  // left, top, right, bottom
  int32_t layer_order_count;
  int32_t layer_order[kLayerCount];  // -1 = free
  // Grows with every layer placed and may legitimately pass the table's
  // size; whoever indexes with it bounds it.
  int32_t colour_mode_count;
  int32_t colour_mode_types[kColourModeCount];
  uint8_t colour_mode_red[kColourModeCount];
  uint8_t colour_mode_green[kColourModeCount];
  uint8_t colour_mode_blue[kColourModeCount];
  int32_t local_flags[FLAG_COUNT];
  char string_flags[kStringFlagCount][kStringFlagSize];
  // The last colour fill, kept apart from layer 0's name, which a layer placed
  // on layer 0 takes over: its colour, 1 in fill_kept once written here, and
  // 1 in fill_shown while nothing has composed the picture again since.
  uint8_t fill_colour[kColourBackgroundBytes];
  uint8_t fill_kept;
  uint8_t fill_shown;
  uint8_t reserved3[2];
  int32_t full_face_animation;  // 1 = on
  PlayStateReservedEntry reserved_table[kReservedEntryCount];
};

// Offsets relative to the play state; add 856 for the offset in a record.
inline constexpr size_t kPlayStateOffset = 856;
static_assert(offsetof(PlayState, message_position) == 860 - kPlayStateOffset);
static_assert(offsetof(PlayState, music_number) == 864 - kPlayStateOffset);
static_assert(offsetof(PlayState, call_depth) == 865 - kPlayStateOffset);
static_assert(offsetof(PlayState, return_stack) == 868 - kPlayStateOffset);
static_assert(offsetof(PlayState, resume_flag) == 908 - kPlayStateOffset);
static_assert(offsetof(PlayState, background) == 910 - kPlayStateOffset);
static_assert(offsetof(PlayState, colour_background) == 1170 - kPlayStateOffset);
static_assert(offsetof(PlayState, layer_marks) == 1171 - kPlayStateOffset);
static_assert(offsetof(PlayState, layer_x) == 1192 - kPlayStateOffset);
static_assert(offsetof(PlayState, layer_y) == 1272 - kPlayStateOffset);
static_assert(offsetof(PlayState, layer_names) == 1352 - kPlayStateOffset);
static_assert(offsetof(PlayState, weather) == 1752 - kPlayStateOffset);
static_assert(offsetof(PlayState, sound_names) == 1756 - kPlayStateOffset);
static_assert(offsetof(PlayState, picture_slot_names) == 9816 - kPlayStateOffset);
static_assert(offsetof(PlayState, movie_name) == 15016 - kPlayStateOffset);
static_assert(offsetof(PlayState, movie_rect) == 15276 - kPlayStateOffset);
static_assert(offsetof(PlayState, layer_order_count) == 15292 - kPlayStateOffset);
static_assert(offsetof(PlayState, layer_order) == 15296 - kPlayStateOffset);
static_assert(offsetof(PlayState, colour_mode_count) == 15376 - kPlayStateOffset);
static_assert(offsetof(PlayState, colour_mode_types) == 15380 - kPlayStateOffset);
static_assert(offsetof(PlayState, colour_mode_red) == 15460 - kPlayStateOffset);
static_assert(offsetof(PlayState, colour_mode_green) == 15480 - kPlayStateOffset);
static_assert(offsetof(PlayState, colour_mode_blue) == 15500 - kPlayStateOffset);
static_assert(offsetof(PlayState, local_flags) == 15520 - kPlayStateOffset);
static_assert(offsetof(PlayState, string_flags) == 18720 - kPlayStateOffset);
static_assert(offsetof(PlayState, fill_colour) == 30941 - kPlayStateOffset);
static_assert(offsetof(PlayState, fill_kept) == 30944 - kPlayStateOffset);
static_assert(offsetof(PlayState, fill_shown) == 30945 - kPlayStateOffset);
static_assert(offsetof(PlayState, reserved3) == 30946 - kPlayStateOffset);
static_assert(offsetof(PlayState, full_face_animation) == 30948 - kPlayStateOffset);
static_assert(offsetof(PlayState, reserved_table) == 30952 - kPlayStateOffset);
static_assert(sizeof(PlayState) == 33352 - kPlayStateOffset);
