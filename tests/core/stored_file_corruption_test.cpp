// stored_file_corruption_test.cpp: truncated, bit-flipped and zeroed copies of
// every file the engine reads from its folder (system data, saves, compiled
// scenario and line map, define file, packs, pictures, sounds), each through
// its reader: a result the reader documents (with the player told where the
// file was damaged), no crash, and the files on disk as they were, apart from
// the copy a damaged system-data or save file is kept under.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/pack_archive.h"
#include "core/save_store.h"
#include "core/save_store_test_util.h"
#include "core/system_data.h"
#include "graphics/bmp_codec.h"
#include "graphics/renderer32.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"
#include "platform/audio.h"
#include "script/define_table.h"
#include "script/scenario_vm.h"
#include "script/vm_fixture.h"
#include "sound/dsound_system.h"
#include "sound/sound_data.h"

namespace {

using save_test::ReadBytes;
using save_test::WriteBytes;
namespace fs = std::filesystem;

// Makes a valid file of each kind, spoils copies of it in fixed ways, and runs each copy through
// the engine's own reader. A table of kinds supplies the file name, a maker, a reader that boils
// its outcome down to a short label, and the labels allowed. The test loop first demands the first
// label for the untouched file, then writes each spoiled copy, compares the folder before and
// after reading, and accepts any listed label. Makers and readers share nothing but the folder,
// since each builds its own objects. The corpus files used as valid input are found relative to
// the test data folder.
fs::path Corpus(const char* target, const char* file) {
  return fs::path(QUILVE_TEST_DATA).parent_path().parent_path() / "fuzz" / "corpus" / target / file;
}

// The compiler's and the interpreter's fakes, with the folder as the program folder.
struct ScriptRig {
  explicit ScriptRig(const fs::path& dir) {
    host.folder = save_test::Folder(dir);
    vm->SetCompilerHost(&host);
    vm->SetVmHost(&vm_host);
    table.SetScenarioVM(vm.get());
  }
  // Members are destroyed in reverse order, so the table goes before the interpreter it points to,
  // and the interpreter before its two hosts. Keep this order when adding members.
  FakeHost host;
  FakeVmHost vm_host;
  std::unique_ptr<ScenarioVM> vm = std::make_unique<ScenarioVM>();
  DefineTable table;
};

// Copies of a file's bytes, each named by how it was spoiled.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Spoiled(
    const std::vector<uint8_t>& whole) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  const size_t n = whole.size();
  // A set, so positions that coincide in a small file give one copy: with n = 40, n / 2 is also
  // 20. Positions at or past the end are dropped by the bound check, which also catches n - 1 and
  // n - 2 wrapping round.
  std::set<size_t> cuts = {0, 1, 4, 19, 20, 21, n / 3, n / 2, n - 1};
  for (const size_t cut : cuts)
    if (cut < n)
      out.push_back({"cut to " + std::to_string(cut),
                     std::vector<uint8_t>(whole.begin(), whole.begin() + cut)});
  std::set<size_t> flips = {0, 3, 4, 12, 19, 20, 24, n / 3, n / 2, n - 2, n - 1};
  for (const size_t at : flips) {
    if (at >= n) continue;
    auto v = whole;
    // The bit varies with the position: byte 12 has bit 4 flipped, byte 19 bit 3.
    v[at] ^= static_cast<uint8_t>(1u << (at % 8));
    out.push_back({"bit flipped at " + std::to_string(at), v});
  }
  out.push_back({"zeroed", std::vector<uint8_t>(n, 0)});
  auto head = whole;
  // The minimum keeps the fill inside files shorter than 20 bytes.
  std::fill(head.begin(), head.begin() + static_cast<long>(std::min<size_t>(n, 20)), 0);
  out.push_back({"header zeroed", head});
  auto tail = whole;
  std::fill(tail.begin() + static_cast<long>(n / 2), tail.end(), 0);
  out.push_back({"second half zeroed", tail});
  return out;
}

// The folder's files but compile.log, the log the interpreter writes (and the
// scenario loader clears) by design.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& dir) {
  // Keyed by name, so two snapshots compare equal whatever order the folder is listed in. Contents
  // are compared, not times, and subfolders are not looked at.
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != "compile.log")
      files[e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

// One kind of stored file: its name, how a valid one is made in the folder,
// and its reader, which returns a label for what it made of the file.
struct Kind {
  const char* file;
  // Returns void because the ASSERT macros need that. A failed one leaves only the maker, and the
  // test then goes on to its own check that the file is not empty.
  std::function<void(const fs::path& dir)> make;
  std::function<std::string(const fs::path& dir)> read;
  std::vector<std::string> results;  // what the reader may report; the first for a whole file
  bool keeps_damaged = false;        // system data and saves: a damaged file is kept aside
};

// Gives a suffix for the label, so a load that returns 0 with a notice reads "0 told". A plain "0"
// is in no list: falling back to defaults without telling the player fails the test.
std::string Told(DamagedFileKeeper& keeper) { return keeper.TakeNotice().empty() ? "" : " told"; }

std::vector<Kind> Kinds() {
  auto copy = [](const char* target, const char* name) {
    // Captures by value, as the returned function outlives this call; the names are string
    // literals. copy_file throws if the target exists, so the folder must be emptied first.
    return [=](const fs::path& dir) { fs::copy_file(Corpus(target, name), dir / name); };
  };
  std::vector<Kind> kinds;
  kinds.push_back({kSystemDataFileName,
                   [](const fs::path& dir) {
                     auto d = std::make_unique<SystemData>();
                     d->SetFolder(save_test::Folder(dir));
                     d->payload().global_flags[300] = 7;
                     ASSERT_EQ(d->Save(), 1);
                   },
                   [](const fs::path& dir) {
                     // A new object for each read, so nothing from an earlier copy can hide a
                     // failed load.
                     auto d = std::make_unique<SystemData>();
                     d->SetFolder(save_test::Folder(dir));
                     const int r = d->Load();
                     return std::to_string(r) + Told(d->damage());
                   },
                   // Read whole, read as far as it went (told), or defaults (told).
                   {"1", "1 told", "0 told"},
                   true});
  kinds.push_back({kSaveFileName,
                   [](const fs::path& dir) {
                     auto s = std::make_unique<SaveStore>();
                     s->SetFolder(save_test::Folder(dir));
                     std::strcpy(s->current().title, "first");
                     s->current().play.message_position = 12;
                     // Slots 0 and 299 are filled and slot 1 is left unsaved, so the reader below
                     // tries both sorts.
                     ASSERT_EQ(s->SaveSlot(0), 1);
                     ASSERT_EQ(s->SaveSlot(299), 1);
                   },
                   [](const fs::path& dir) {
                     auto s = std::make_unique<SaveStore>();
                     s->SetFolder(save_test::Folder(dir));
                     const int r = s->ReadFile();
                     // Whatever was read must load (or be refused) cleanly.
                     for (const int slot : {0, 1, 299}) s->LoadSlot(slot);
                     return std::to_string(r) + Told(s->damage());
                   },
                   {"1", "1 told", "0 told"},
                   true});
  // One compile has to leave both tv2_sce.dat and modebug.bin, so the two kinds share this maker.
  auto make_scenario = [](const fs::path& dir) {
    const std::string source =
        "Label top\nFlagSet f1 3\nStringSet s1 \"name\"\nFlagCheck f1 >= 3 top\nCgFull bg01\nGoto "
        "top\n";
    ScriptRig rig(dir);
    rig.vm->SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size()));
    ASSERT_EQ(rig.vm->Compile(), 1);
  };
  auto read_scenario = [](const fs::path& dir) {
    ScriptRig rig(dir);
    const int r = rig.vm->LoadScenario("tv2_sce", 1);  // debug mode reads the line map too
    if (r == 1) {
      // The script jumps back to its own top, so without a limit Run would not end.
      rig.vm->SetStepLimit(2000);
      rig.vm->Restart();
      rig.vm->Run(STEP_MODE_RUN);
    }
    // "?" is in no list of results, so a load that fails without reporting damage fails the test.
    return std::string(r == 1                                                    ? "loaded"
                       : rig.vm->load_outcome() == LoadOutcome::kCompiledDamaged ? "damaged"
                                                                                 : "?");
  };
  kinds.push_back({"tv2_sce.dat", make_scenario, read_scenario, {"loaded", "damaged"}});
  // Damage to the line map must not stop the scenario from loading, so "loaded" is the only label
  // allowed.
  kinds.push_back({"modebug.bin", make_scenario, read_scenario, {"loaded"}});
  kinds.push_back(
      {"tv2_define.dat",
       [](const fs::path& dir) {
         ScriptRig rig(dir);
         const std::string text =
             "FlagCGNameSet bg01\nSetMepachi face 1 2 3 4 5 6 7 8\nSceneTest 5 1 2 3 x 9\n"
             "SystemMessage 7 \"choice\"\nAlias hero f10\n";
         rig.table.SourceTokenizer().LoadFromMemory(text.data(), static_cast<int>(text.size()));
         ASSERT_EQ(rig.table.Compile(), 1);
       },
       [](const fs::path& dir) {
         ScriptRig rig(dir);
         const int r = rig.table.LoadDefine("tv2_define", 0);
         const bool damaged = rig.table.load_outcome() == LoadOutcome::kCompiledDamaged;
         return std::string(r == 1 ? "loaded" : damaged ? "damaged" : "?");
       },
       {"loaded", "damaged"}});
  kinds.push_back({"two_members.pck",
                   copy("base_pack", "two_members.pck"),
                   [](const fs::path& dir) {
                     PackNameList pack;
                     if (pack.Open((dir / "two_members.pck").c_str()) != kStreamOk)
                       return std::string("refused");
                     // Opening may succeed although a member is damaged, so each one is read too.
                     // The outcome of those reads is not judged; they only have to return.
                     for (uint32_t i = 0; i < pack.Count(); ++i) {
                       MemoryStream s;
                       pack.ReadByNameToStream(pack.NameAt(i), &s);
                     }
                     return std::string("opened");
                   },
                   {"opened", "refused"}});
  auto picture = [](const char* name, bool vxp) {
    return [=](const fs::path& dir) {
      Renderer32 renderer;
      Surface* s = renderer.CreateSurface(SURFACE_KIND_HEAP);
      BmpCodec bmp;
      VxpCodec vxp_codec;
      // The cast gives both branches the common base type; the two codec classes could not be
      // mixed in one conditional without it.
      ImageCodec& codec = vxp ? static_cast<ImageCodec&>(vxp_codec) : bmp;
      const StreamError e = codec.LoadFile(s, (dir / name).c_str());
      // Done before the label is returned, so the surface is given back whether or not the picture
      // loaded, while its renderer still exists.
      renderer.DestroySurface(s);
      return std::string(e == kStreamOk ? "loaded" : "refused");
    };
  };
  kinds.push_back({"rgb24_3x2.bmp",
                   copy("graphics_bmp", "rgb24_3x2.bmp"),
                   picture("rgb24_3x2.bmp", false),
                   {"loaded", "refused"}});
  kinds.push_back({"gradient_17x9.vxp",
                   copy("graphics_vxp", "gradient_17x9.vxp"),
                   picture("gradient_17x9.vxp", true),
                   {"loaded", "refused"}});
  auto sound = [](const char* name, bool ogg) {
    return [=](const fs::path& dir) {
      const std::string path = (dir / name).string();
      // Only this load into memory decides the label. The same file is then streamed and played
      // whatever r is, so the streaming path meets the damage as well.
      SoundData whole;
      const int r = ogg ? whole.LoadOgg(path.c_str()) : whole.LoadWav(path.c_str());
      DSoundSystem ds;
      ds.UseDevice(platform::OpenManualAudioDevice());
      ds.Init(0, nullptr, 0, 100, 2, 2, 44100, 16);
      const SoundHandle h = ds.PrepareBuffer(ds.CreateStream(path.c_str()));
      ds.PlayLoop(h, 0);
      // Room for 2646 frames of two samples, 60 ms at 44100 Hz, so the eight rounds below play 480
      // ms.
      std::vector<int16_t> out(2 * 2646);
      for (int i = 0; i < 8; ++i) {
        ds.device()->Pull(out.data(), 2646);
        ds.Update(h);
      }
      return std::string(r == 1 ? "loaded" : "refused");
    };
  };
  kinds.push_back({"stereo16.wav",
                   copy("sound_wav", "stereo16.wav"),
                   sound("stereo16.wav", false),
                   {"loaded", "refused"}});
  kinds.push_back({"pzw_mono8k.eog",
                   copy("sound_eog", "pzw_mono8k.eog"),
                   sound("pzw_mono8k.eog", true),
                   {"loaded", "refused"}});
  return kinds;
}

TEST(StoredFileCorruption, EveryReaderGivesItsResultAndChangesNothingOnDisk) {
  const fs::path dir = save_test::ScratchFolder();
  const auto cwd = fs::current_path();
  fs::current_path(dir);  // compile.log, where anything writes one, stays here
  int copies = 0;
  for (const Kind& kind : Kinds()) {
    // Each kind starts from an empty folder, so files of the kind before it cannot enter its
    // snapshots.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    kind.make(dir);
    const std::vector<uint8_t> whole = ReadBytes(dir / kind.file);
    ASSERT_FALSE(whole.empty()) << kind.file;
    // The label for an undamaged file must be the first in the list; the others are allowed only
    // for spoiled copies.
    EXPECT_EQ(kind.read(dir), kind.results.front()) << kind.file;
    for (const auto& [how, bytes] : Spoiled(whole)) {
      // Copies kept aside for the previous round are removed, so one found after the read was made
      // by that read.
      for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged") != std::string::npos)
          fs::remove(e.path());
      WriteBytes(dir / kind.file, bytes);
      // Taken after the spoiled copy is written, so that copy is what the reader must leave in
      // place.
      const auto before = Snapshot(dir);
      const std::string result = kind.read(dir);
      ++copies;
      EXPECT_NE(std::find(kind.results.begin(), kind.results.end(), result), kind.results.end())
          << kind.file << ", " << how << ": " << result;
      auto after = Snapshot(dir);
      const std::string kept = std::string(kind.file) + ".damaged";
      // A kept copy must hold the damaged bytes exactly and come with a notice. It is then taken
      // out of the snapshot so the rest can be compared. For kinds that keep nothing aside, such a
      // file stays in and fails the comparison below.
      if (kind.keeps_damaged && after.count(kept)) {
        EXPECT_EQ(after[kept], bytes) << kind.file << ", " << how;
        EXPECT_NE(result.find("told"), std::string::npos) << kind.file << ", " << how;
        after.erase(kept);
      }
      EXPECT_EQ(after, before) << kind.file << ", " << how << ": the reader changed the folder";
    }
  }
  // The working folder belongs to the whole process, so it is put back for the tests that follow.
  fs::current_path(cwd);
  std::printf("%d spoiled copies read\n", copies);
}

}  // namespace
