// save_store.cpp: the slots, their file and the load of a saved game.
#include "core/save_store.h"

#include <cstring>
#include <ctime>

#include "base/game_mode.h"
#include "base/memory_stream.h"
#include "core/save_record_io.h"
#include "platform/files.h"

namespace {

constexpr int kSlotBytes = static_cast<int>(sizeof(SaveRecord));
constexpr int kFileSlotBytes = kSaveSlotCount * kSlotBytes;
static_assert(kFileSlotBytes == 10005600);

constexpr int kResumeAtMessage = 1;
constexpr int kResumeElsewhere = 2;
constexpr int kLoopedEffectName = 0;  // sound name 0 plays on the second effect channel

SaveStoreHost& NullHost() {
  static SaveStoreHost host;
  return host;
}

}  // namespace

SaveStore::SaveStore() : slots_(std::make_unique<SaveRecord[]>(kSaveSlotCount)) {
  std::memset(&current_, 0, sizeof current_);
  current_.play.full_face_animation = 1;
}

SaveStore::~SaveStore() = default;

SaveRecord* SaveStore::slot(int i) { return ValidIndex(i) ? &slots_[i] : nullptr; }
const SaveRecord* SaveStore::slot(int i) const { return ValidIndex(i) ? &slots_[i] : nullptr; }

void SaveStore::SetFolder(const std::string& folder) {
  path_ = DataFilePath(folder, kSaveFileName);
  temporaries_checked_ = false;
}

const std::string& SaveStore::ResolvedPath() {
  if (path_.empty()) SetFolder(platform::ProgramFolder());
  return path_;
}

SaveStamp SaveStore::LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return SaveStamp{1970, 1, 1, 0, 0, 0};
  return SaveStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SaveStore::ClearCurrent() {
  current_.Clear();
  for (int i = 0; i < kSaveSlotCount; ++i) slots_[i].ClearReservedTable();
}

int SaveStore::ClearSlot(int i) {
  if (!ValidIndex(i)) return 0;
  slots_[i].Clear();
  return 1;
}

int SaveStore::SaveSlot(int i) {
  if (!ValidIndex(i)) return 0;
  current_.Stamp(stamp_source_ != nullptr ? stamp_source_() : LocalStamp());
  current_.used = 1;
  // Kept so that a failed write leaves memory agreeing with the file.
  const auto previous = std::make_unique<SaveRecord>(slots_[i]);
  slots_[i] = current_;
  if (WriteFile() == 1) return 1;
  slots_[i] = *previous;
  return 0;
}

int SaveStore::WriteFile() {
  if (!WriteScrambledFile(ResolvedPath(), slots_.get(), kFileSlotBytes, &scrambler_)) return 0;
  damage_.NoteWritten();
  return 1;
}

int SaveStore::ReadFile() {
  if (!temporaries_checked_) {
    temporaries_checked_ = true;
    platform::RemoveStaleTemporaries(ResolvedPath().c_str());
  }
  MemoryStream plain;
  StoredFile state = ReadScrambledFile(ResolvedPath(), kFileSlotBytes, &scrambler_, &plain);
  if (state != StoredFile::kWhole && state != StoredFile::kWrongSize) {
    damage_.NoteRead(ResolvedPath(), kSaveFileName, state);
    return 0;
  }
  // Only whole records are taken: a record cut short by the file's end would
  // mix its saved head with whatever the slot held before.
  const int records = plain.Length() / kSlotBytes;
  bool refused = false;
  for (int i = 0; i < records && i < kSaveSlotCount; ++i) {
    std::memcpy(&slots_[i], plain.Data() + static_cast<size_t>(i) * kSlotBytes, kSlotBytes);
    if (!slots_[i].Sanitize()) refused = true;
  }
  // A refused record is emptied here and would be gone from the file after
  // the next save: the file counts as damaged.
  if (refused && state == StoredFile::kWhole) state = StoredFile::kUnusable;
  damage_.NoteRead(ResolvedPath(), kSaveFileName, state);
  return 1;
}

bool SaveStore::CopySlot(int i, bool only_used) {
  if (!ValidIndex(i) || ReadFile() != 1) return false;
  if (only_used && slots_[i].used != 1) return false;
  current_ = slots_[i];
  return true;
}

int SaveStore::CopySlotToCurrent(int i) { return CopySlot(i, false) ? 1 : 0; }

int SaveStore::LoadSlot(int i) {
  if (!ValidIndex(i) || slots_[i].used != 1) return -1;
  // The file may have changed since the slots were shown; what is loaded is
  // what it holds now, and never the live record in the slot's place.
  SaveStoreHost& host = host_ != nullptr ? *host_ : NullHost();
  if (!CopySlot(i, true)) {
    host.ReportLoadFailure();
    return -1;
  }
  // The menu of the game being left goes first: the resumed run may open
  // the loaded game's own menu, which must stay.
  host.CloseChoiceMenu();
  // The engine calls below may change the current record; decisions follow
  // the loaded one.
  const auto loaded = std::make_unique<PlayState>(current_.play);

  host.FreeMessageHistory();
  current_.play.music_number = 0;
  host.StopBgm(1);
  host.PlayBgm(loaded->music_number, 1, 1);
  if (loaded->resume_flag == 1)
    host.RebuildScreenFromSave();
  else
    host.RebuildScreen();
  // The weather of the record, not the one that ran before the load.
  host.RestoreWeather(loaded->weather);
  RestoreSounds(*loaded);
  host.HideCursor();
  host.SetGameMode(GAME_MODE_READ);
  host.SetGameToggle(0);
  const int result = ResumePosition(*loaded);
  host.RefreshFlagWindow();
  return result;
}

void SaveStore::RestoreSounds(const PlayState& play) {
  SaveStoreHost& host = host_ != nullptr ? *host_ : NullHost();
  if (play.sound_names[kLoopedEffectName][0] != '\0') {
    host.PlayEffectSound(play.sound_names[kLoopedEffectName], 1);
  } else {
    host.StopEffectA();
    host.StopEffectB();
  }
  for (int k = 0; k < kAmbientSoundCount; ++k) {
    const uint32_t handle = kFirstAmbientSeHandle + static_cast<uint32_t>(k) * 0x10000u;
    const char* name = play.sound_names[k + 1];
    if (name[0] != '\0')
      host.PlaySe(name, handle);
    else
      host.StopSe(handle);
  }
}

int SaveStore::ResumePosition(const PlayState& play) {
  SaveStoreHost& host = host_ != nullptr ? *host_ : NullHost();
  if (play.resume_flag == 1) {
    host.Seek(play.position);
    return kResumeElsewhere;
  }
  if (play.message_position != play.position && play.message_position != 0) {
    // Replays the message line silently so that the page is rebuilt.
    host.SetTextOutput(0);
    host.Seek(play.message_position);
    host.Run();
    host.SetTextOutput(1);
    return kResumeAtMessage;
  }
  host.CloseChoiceMenu();
  host.ClearHover();
  host.Seek(play.message_position);
  host.Run();
  current_.play.message_position = play.message_position;
  return kResumeElsewhere;
}
