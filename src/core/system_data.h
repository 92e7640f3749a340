// system_data.h: SystemData, everything that outlives one game (settings,
// sound presets, global flags, seen pictures and scenes, read marks, play
// time), kept in memory for the run and stored scrambled in tv2_system.dat.
#pragma once

#include <cstdint>
#include <string>

#include "base/stream_scrambler.h"
#include "core/damaged_file_keeper.h"
#include "script/system_data_layout.h"

inline constexpr char kSystemDataFileName[] = "tv2_system.dat";

class SystemData {
 public:
  SystemData();
  SystemData(const SystemData&) = delete;
  SystemData& operator=(const SystemData&) = delete;
  virtual ~SystemData();

  // The defaults of the display, text, animation, font, play-time fields and
  // the ten preset global flags; other fields are left alone.
  void SetDefaults();
  void SetSoundDefaults();
  // Presets 0..5 on the current sound block; other numbers do nothing.
  void ApplySoundPreset(int n);

  // Adds the play time and rewrites the file whole. 1 when written; 0 when the
  // file could not be replaced (the old file is then intact).
  int Save();
  // 1 when the file was read; 0 keeps the payload as it is (the defaults at
  // start-up) for a missing, short or unscrambleable file. What an interrupted
  // write left is removed first; a damaged file is kept aside (see damage())
  // before the next Save can replace it.
  int Load();
  DamagedFileKeeper& damage() { return damage_; }

  // The folder tv2_system.dat lives in (the program folder).
  void SetFolder(const std::string& folder);
  const std::string& path() const { return path_; }
  // The application's start time: play time counts from it and Save moves it
  // on. Not owned; null means play time is not counted.
  void SetPlayClock(uint32_t* start_time) { start_time_ = start_time; }
  // Adds the whole seconds since the start time and moves the start on by
  // exactly those seconds, so the sub-second rest counts towards the next save.
  void AddPlayTime(uint32_t now);

  SystemDataPayload& payload() { return payload_; }
  const SystemDataPayload& payload() const { return payload_; }

 private:
  // Brings every field that later code uses as an index, a count, a mode or a
  // speed back to its default when a file gave it a value out of range.
  void SanitizeLoaded();

  SystemDataPayload payload_;
  StreamScrambler scrambler_;
  std::string path_;
  uint32_t* start_time_ = nullptr;
  DamagedFileKeeper damage_;
};
