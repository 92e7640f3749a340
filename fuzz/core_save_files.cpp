// core_save_files.cpp: damaged tv2_system.dat and tv2_save.sav files fed to
// their loaders. The first byte picks what the rest is:
//   0: a raw system-data file;  1: a system-data payload, scrambled here so the
//   field checks are reached;  2: a raw save file;  3: byte patches (u16
//   offset, value) onto a valid saved record, which is then stored, read back
//   and loaded.
// After each load the fields later code relies on must be in range.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/memory_stream.h"
#include "base/stream_scrambler.h"
#include "core/save_store.h"
#include "core/system_data.h"

namespace {

// A private folder for the run, removed at exit.
char g_folder[] = "/tmp/quilve_fuzz_save_XXXXXX";

// The copies a damaged file is kept under pile up one per input otherwise.
void RemoveKeptCopies() {
  // With an error code, a folder that cannot be opened gives an iterator equal to the end, so the
  // loop is skipped and opening throws nothing.
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(g_folder, ignored))
    if (e.path().filename().string().find(".damaged") != std::string::npos)
      std::filesystem::remove(e.path(), ignored);
}

// The files go first because rmdir only removes an empty folder.
void RemoveFolder() {
  RemoveKeptCopies();
  std::remove((std::string(g_folder) + "/" + kSystemDataFileName).c_str());
  std::remove((std::string(g_folder) + "/" + kSaveFileName).c_str());
  rmdir(g_folder);
}

// The folder is made on the first call. mkdtemp writes the final name into g_folder itself, which
// is where the exit handler reads it. The handler is registered only when the folder was made, so
// the /tmp/ fallback is not cleaned up at exit.
const std::string& Folder() {
  static const std::string folder = [] {
    if (mkdtemp(g_folder) == nullptr) return std::string("/tmp/");
    std::atexit(RemoveFolder);
    return std::string(g_folder) + "/";
  }();
  return folder;
}

void WriteRaw(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Empty input, or input the encoder refuses, is written as it is, so the loader still gets a file
// to read.
void WriteScrambled(const std::string& path, const uint8_t* data, size_t size) {
  MemoryStream plain;
  plain.Alloc(static_cast<int>(size));
  if (size > 0 && plain.Length() == static_cast<int>(size)) std::memcpy(plain.Data(), data, size);
  MemoryStream scrambled;
  StreamScrambler scrambler;
  if (size == 0 || scrambler.EncodeStream(&plain, &scrambled) != kStreamOk) {
    WriteRaw(path, data, size);
    return;
  }
  WriteRaw(path, scrambled.Data(), static_cast<size_t>(scrambled.Length()));
}

// The trap kills the process, which the fuzzer reports as a crash on the current input.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// The terminator must lie inside the field itself; otherwise a later string read would run on into
// the next member.
void CheckText(const char* field, size_t size) { Require(std::memchr(field, 0, size) != nullptr); }

void CheckSystemData(const SystemData& data) {
  const SystemDataPayload& p = data.payload();
  Require(p.effect_mode <= 2 && p.full_screen <= 1);
  Require(p.text_speed >= 1 && p.text_speed <= 200 && p.auto_speed <= 50 && p.text_mode <= 4);
  for (const uint8_t music : p.replay_music) Require(music < kMusicNumberLimit);
  for (const SoundSettings* s : {&p.sound_current, &p.sound_user, &p.sound_default}) {
    Require(s->master_volume <= 100 && s->music_volume <= 100 && s->voice_volume <= 100 &&
            s->effect_volume <= 100);
    for (const uint8_t v : s->category_volume) Require(v <= 100);
  }
  CheckText(p.font_face, sizeof p.font_face);
  for (const auto& name : p.replay_backgrounds) CheckText(name, sizeof name);
}

// Counts may equal their limit, meaning a full stack or layer list, while the music number is an
// index and must stay below its limit.
void CheckRecord(const SaveRecord& r) {
  Require(r.used <= 1);
  CheckText(r.title, sizeof r.title);
  CheckText(r.memo, sizeof r.memo);
  CheckText(r.comment, sizeof r.comment);
  CheckText(r.play.background, sizeof r.play.background);
  for (const auto& name : r.play.sound_names) CheckText(name, sizeof name);
  for (const auto& name : r.play.layer_names) CheckText(name, sizeof name);
  for (const auto& text : r.play.string_flags) CheckText(text, sizeof text);
  Require(r.play.call_depth <= GOSUB_STACK_DEPTH);
  Require(r.play.music_number < kMusicNumberLimit);
  Require(r.play.layer_order_count >= 0 && r.play.layer_order_count <= kLayerCount);
}

// Reads what it is handed the way the engine would, touching every name.
class CheckingHost : public SaveStoreHost {
 public:
  // Strictly less, so the terminator also fits in kPathNameSize bytes.
  void PlayEffectSound(const char* name, int) override {
    Require(std::strlen(name) < kPathNameSize);
  }
  void PlaySe(const char* name, uint32_t handle) override {
    Require(std::strlen(name) < kPathNameSize);
    Require(handle >= 0x50000 && handle <= 0x190000);
  }
  void PlayBgm(int number, int, int) override {
    Require(number >= 0 && number < kMusicNumberLimit);
  }
};

// One store serves every input of the run and is not deleted, so whatever a load leaves in it is
// still there for the next input.
SaveStore& Store() {
  static SaveStore* store = [] {
    auto* s = new SaveStore;
    s->SetFolder(Folder());
    return s;
  }();
  return *store;
}

void FuzzSaveFile(const std::string& path, const uint8_t* data, size_t size, bool raw) {
  SaveStore& store = Store();
  // Clears what an earlier input left in these slots, so that the checks below judge this input.
  for (int i = 0; i < 2; ++i) store.ClearSlot(i);
  if (raw) {
    WriteRaw(path, data, size);
  } else {
    auto record = std::make_unique<SaveRecord[]>(2);
    record[0].Clear();
    record[0].used = 1;
    std::strcpy(record[0].play.sound_names[3], "se_loop");
    record[0].play.message_position = 12;
    // Both records start out valid and alike, so each failed check comes from the patches.
    record[1] = record[0];
    auto* bytes = reinterpret_cast<uint8_t*>(record.get());
    // Three bytes make one patch and a remainder of one or two is ignored. For example 05 01 FF
    // sets offset 0x0105 (261) to 255; the modulo keeps each offset inside the two records.
    for (size_t i = 0; i + 2 < size; i += 3) {
      const size_t offset = (static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8) %
                            (2 * sizeof(SaveRecord));
      bytes[offset] = data[i + 2];
    }
    WriteScrambled(path, bytes, 2 * sizeof(SaveRecord));
  }
  // The result is ignored on purpose: the slots must hold valid fields whether the file was
  // accepted or refused.
  store.ReadFile();
  for (int i = 0; i < 2; ++i) CheckRecord(*store.slot(i));
  CheckingHost host;
  store.SetHost(&host);
  const int result = store.LoadSlot(0);
  Require(result == -1 || result == 1 || result == 2);
  // On -1 the current record is not checked.
  if (result != -1) CheckRecord(store.current());
  // The store outlives this local host, so it must not keep the pointer after the return.
  store.SetHost(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The two low bits choose the mode, so a first byte of 6 gives mode 2, a raw save file.
  const uint8_t mode = data[0] & 3;
  ++data;
  --size;
  if (mode <= 1) {
    auto system = std::make_unique<SystemData>();
    system->SetFolder(Folder());
    const std::string path = Folder() + kSystemDataFileName;
    if (mode == 0)
      WriteRaw(path, data, size);
    else
      WriteScrambled(path, data, size);
    // As with the save file, the fields are checked whatever the load made of the data.
    system->Load();
    CheckSystemData(*system);
    RemoveKeptCopies();
    return 0;
  }
  FuzzSaveFile(Folder() + kSaveFileName, data, size, mode == 2);
  RemoveKeptCopies();
  return 0;
}
