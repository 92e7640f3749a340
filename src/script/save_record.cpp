// save_record.cpp: clearing, stamping and checking one save record.
#include "script/save_record.h"

#include <cstring>

#include "script/save_record_text.h"

// Resets, dates and checks one save record in place. Sanitize ends the text fields first, then has
// HasValidPlayState judge the numbers. A refused record goes through Clear, which leaves an empty
// slot whose only non-zero fields are the animation switch and the reserved table's -1 words.
void SaveRecord::Clear() {
  std::memset(this, 0, sizeof *this);
  play.full_face_animation = 1;
  ClearReservedTable();
}

void SaveRecord::ClearReservedTable() {
  for (auto& entry : play.reserved_table) {
    entry.first = -1;
    entry.second = -1;
  }
}

void SaveRecord::Stamp(const SaveStamp& stamp) {
  year = static_cast<uint16_t>(stamp.year);
  month = static_cast<uint8_t>(stamp.month);
  day = static_cast<uint8_t>(stamp.day);
  hour = static_cast<uint8_t>(stamp.hour);
  minute = static_cast<uint8_t>(stamp.minute);
  second = static_cast<uint8_t>(stamp.second);
}

bool SaveRecord::HasValidPlayState() const {
  if (play.call_depth > GOSUB_STACK_DEPTH) return false;
  if (play.music_number >= kMusicNumberLimit) return false;
  if (play.position < 0 || play.message_position < 0) return false;
  // The depth test above keeps this loop inside return_stack.
  for (int i = 0; i < play.call_depth; ++i)
    if (play.return_stack[i] < 0) return false;
  // A count, not an index, so 20 itself passes, while a layer number below stops at 19.
  if (play.layer_order_count < 0 || play.layer_order_count > kLayerCount) return false;
  for (const int32_t layer : play.layer_order)
    if (layer < -1 || layer >= kLayerCount) return false;
  for (const uint8_t mark : play.layer_marks)
    if (mark >= kLayerCount) return false;
  return true;
}

bool SaveRecord::Sanitize() {
  TerminateTextField(title);
  TerminateTextField(memo);
  TerminateTextField(comment);
  TerminateTextField(play.background);
  for (int l = 0; l < kLayerCount; ++l) {
    // A colour background keeps its fill colour (r, g, b) in the first bytes
    // of layer 0's name: bytes, not text, so only what follows them is cut.
    const int colour_bytes = l == 0 && play.colour_background ? kColourBackgroundBytes : 0;
    // With a colour background, layer 0 passes name + 3 and 17 bytes, so a colour byte that looks
    // like a lead byte is not zeroed.
    TerminateTextField(play.layer_names[l] + colour_bytes, kLayerNameSize - colour_bytes);
  }
  TerminateTextField(play.sound_names);
  TerminateTextField(play.picture_slot_names);
  TerminateTextField(play.movie_name);
  TerminateTextField(play.string_flags);
  // A record with used 0 must meet the same ranges; a zeroed one does, so an empty slot returns
  // true.
  if (used > 1 || !HasValidPlayState()) {
    Clear();
    return false;
  }
  return true;
}
