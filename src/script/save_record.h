// save_record.h: one save record of tv2_save.sav, 33,352 bytes: the slot's
// header (used byte, date, texts shown on the save screen) and the play state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/play_state.h"

inline constexpr int kSaveTitleSize = 141;
inline constexpr int kSaveMemoSize = 101;
inline constexpr int kSaveCommentSize = 605;

// Local date and time of a save.
struct SaveStamp {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

struct SaveRecord {
  uint8_t used;  // 1 = slot holds a save
  uint8_t reserved0;
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  char title[kSaveTitleSize];
  char memo[kSaveMemoSize];
  char comment[kSaveCommentSize];  // speaker name followed by the newest message line
  PlayState play;

  // Zeroed (empty), full-face animation on, reserved table cleared.
  void Clear();
  // First two words of every reserved-table entry to -1; nothing else changes.
  void ClearReservedTable();
  void Stamp(const SaveStamp& stamp);
  // Makes a record read from a file safe to use: every text field ends in a
  // NUL, and a used record whose counts, indexes or numbers are out of range
  // is cleared. Returns false when the record had to be cleared.
  bool Sanitize();
  // True when the fields that later code indexes with are within their tables.
  bool HasValidPlayState() const;
};

static_assert(offsetof(SaveRecord, year) == 2);
static_assert(offsetof(SaveRecord, month) == 4);
static_assert(offsetof(SaveRecord, second) == 8);
static_assert(offsetof(SaveRecord, title) == 9);
static_assert(offsetof(SaveRecord, memo) == 150);
static_assert(offsetof(SaveRecord, comment) == 251);
static_assert(offsetof(SaveRecord, play) == kPlayStateOffset);
static_assert(offsetof(SaveRecord, play) + offsetof(PlayState, local_flags) == 15520);
static_assert(offsetof(SaveRecord, play) + offsetof(PlayState, string_flags) == 18720);
static_assert(sizeof(SaveRecord) == 33352);
