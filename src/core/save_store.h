// save_store.h: SaveStore, the current save record (the live play state of the
// interpreter and the screens) and the 300 slots stored scrambled together in
// tv2_save.sav.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/stream_scrambler.h"
#include "core/damaged_file_keeper.h"
#include "core/save_store_host.h"
#include "script/save_record.h"
#include "sound/sound_constants.h"

inline constexpr char kSaveFileName[] = "tv2_save.sav";
inline constexpr int kSaveSlotCount = 300;
inline constexpr uint32_t kFirstAmbientSeHandle = CHANNEL_SE_FIRST;

class SaveStore {
 public:
  SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;
  virtual ~SaveStore();

  // New game or replay: the current record cleared; in the slots only the
  // reserved tables are cleared.
  void ClearCurrent();
  // 0 for an index outside 0..299; otherwise the slot is emptied (in memory
  // only) and 1.
  int ClearSlot(int i);
  // Stamps the local time into the current record, copies it into slot i and
  // rewrites the file. 1 when saved; 0 for a bad index or when the file could
  // not be written (the slot then keeps what it held).
  int SaveSlot(int i);
  // 1 when the file was replaced; 0 when writing failed (the old file stays).
  int WriteFile();
  // 1 when the file was read; 0 leaves the slots as they were. The first
  // read removes what an interrupted write left; a damaged file is kept aside
  // (see damage()) before any write can replace it.
  int ReadFile();
  // Reads the file again and copies slot i into the current record; 0 for a
  // bad index or an unreadable file, with the current record unchanged.
  int CopySlotToCurrent(int i);
  // -1 for a bad index, an empty slot or an unreadable file (nothing changes);
  // otherwise 1 when play resumed at a message line, 2 otherwise.
  int LoadSlot(int i);

  // The folder tv2_save.sav lives in (the program folder).
  void SetFolder(const std::string& folder);
  const std::string& path() const { return path_; }
  // Where a load's calls into the engine go; not owned, null for none.
  void SetHost(SaveStoreHost* host) { host_ = host; }
  // The clock SaveSlot stamps from; null restores the local time.
  void SetStampSource(SaveStamp (*source)()) { stamp_source_ = source; }
  static SaveStamp LocalStamp();
  // What became of a damaged file, and the notice the player is owed.
  DamagedFileKeeper& damage() { return damage_; }

  SaveRecord& current() { return current_; }
  const SaveRecord& current() const { return current_; }
  // Null for an index outside 0..299.
  SaveRecord* slot(int i);
  const SaveRecord* slot(int i) const;

 private:
  static bool ValidIndex(int i) { return i >= 0 && i < kSaveSlotCount; }
  const std::string& ResolvedPath();
  // Re-reads the file and copies slot i over the current record, only when
  // the slot is in use after the reading if only_used is set.
  bool CopySlot(int i, bool only_used);
  void RestoreSounds(const PlayState& play);
  int ResumePosition(const PlayState& play);

  SaveRecord current_;
  std::unique_ptr<SaveRecord[]> slots_;  // 10 MB: kept off the stack of any test
  StreamScrambler scrambler_;
  std::string path_;
  SaveStoreHost* host_ = nullptr;
  SaveStamp (*stamp_source_)() = nullptr;
  DamagedFileKeeper damage_;
  bool temporaries_checked_ = false;
};
