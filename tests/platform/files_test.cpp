// files_test.cpp: the files piece: case-insensitive CP932 paths, atomic
// rewrites, folder listing, the program folder and the data-name check.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/sj_literal.h"

namespace {

// Each test works in a temporary folder of its own. Put and Get go straight to the disk with UTF-8
// names in exact case, while ReadAll goes through the platform layer with a CP932 path, so the
// tests can check one route against the other.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quilve_files_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with the name it made, so it needs the writable buffer,
    // and root_ may be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The trailing slash lets tests append a name directly.
    root_ = pattern + "/";
  }
  void TearDown() override {
    // With an error code the removal reports failure instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    // The program path is global state and would otherwise carry over into the next test.
    platform::SetProgramPathForTesting("");
  }
  void Put(const std::string& utf8_name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(root_ + utf8_name).parent_path());
    std::ofstream(root_ + utf8_name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& utf8_name) {
    std::ifstream in(root_ + utf8_name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string ReadAll(const std::string& cp932_path) {
    platform::FileHandle* f =
        platform::OpenFile(cp932_path.c_str(), platform::OpenMode::kReadExisting);
    // A marker of its own keeps a file that cannot be opened apart from an empty one.
    if (!f) return "<none>";
    // One read of up to 256 bytes is enough for the short contents used here; a longer file would
    // come back cut.
    char buf[256];
    uint32_t moved = 0;
    platform::ReadFile(f, buf, sizeof buf, &moved);
    platform::CloseFile(f);
    return std::string(buf, moved);
  }
  std::string root_;
};

TEST_F(FilesTest, ComponentsMatchWithoutRegardToCaseAndBackslashesSeparate) {
  Put("CG/Bg01.vxp", "bg");
  Put("voice/a.wav", "v");
  struct Case {
    std::string path;
    std::string content;
  } cases[] = {
      {root_ + "cg/bg01.VXP", "bg"},      {root_ + "Cg\\BG01.vxp", "bg"},
      {root_ + "\\cg\\\\bg01.vxp", "bg"},  // doubled separators, as the program folder makes them
      {root_ + "VOICE/A.WAV", "v"},       {root_ + "voice/b.wav", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.path), c.content) << c.path;
}

TEST_F(FilesTest, JapaneseNamesAndTrailBackslashes) {
  // U+8868 is 95 5C in CP932: its trail byte is a backslash.
  Put(reinterpret_cast<const char*>(u8"表/データ.txt"), "jp");
  const std::string folder = u8"表"_sj;
  const std::string file = u8"データ.TXT"_sj;
  // The path holds 5C twice in a row: the first is the second byte of the folder's character, the
  // second is the separator. Splitting byte by byte would break the name.
  EXPECT_EQ(ReadAll(root_ + folder + "\\" + file), "jp");
  std::vector<platform::FolderEntry> entries;
  ASSERT_TRUE(platform::ListFolder((root_ + folder).c_str(), &entries));
  ASSERT_EQ(entries.size(), 1u);
  const std::string listed = u8"データ.txt"_sj;
  // The listing gives the name as it is on disk, in CP932 and with .txt in small letters, not the
  // .TXT used to open it.
  EXPECT_EQ(entries[0].name, listed);
  EXPECT_FALSE(entries[0].is_folder);
}

TEST_F(FilesTest, FilesCreatedAtRunTimeAreFoundAfterTheFolderWasIndexed) {
  Put("save/x.dat", "x");
  EXPECT_EQ(ReadAll(root_ + "SAVE/X.DAT"), "x");  // indexes the folder
  // Written straight to the disk, so the index made by the read above knows nothing of this file.
  // The lookup has to notice the folder's change by itself.
  Put("save/New.dat", "n");
  EXPECT_EQ(ReadAll(root_ + "save/NEW.DAT"), "n");
  // Renamed behind the index's back: the stale entry is noticed.
  std::filesystem::rename(root_ + "save/New.dat", root_ + "save/nEW.dat");
  EXPECT_EQ(ReadAll(root_ + "save/NEW.DAT"), "n");
  // A file created in a folder written in another case lands in the existing folder.
  platform::FileHandle* f =
      platform::OpenFile((root_ + "SAVE/made.dat").c_str(), platform::OpenMode::kWriteTruncate);
  ASSERT_NE(f, nullptr);
  uint32_t moved = 0;
  EXPECT_TRUE(platform::WriteFile(f, "m", 1, &moved));
  platform::CloseFile(f);
  // Get uses the exact spelling, so this would come back empty if a second folder named SAVE had
  // been created.
  EXPECT_EQ(Get("save/made.dat"), "m");
}

TEST_F(FilesTest, OpenModesSizeAndSeek) {
  const std::string path = root_ + "f.bin";
  EXPECT_EQ(platform::OpenFile(path.c_str(), platform::OpenMode::kReadExisting), nullptr);
  platform::FileHandle* f = platform::OpenFile(path.c_str(), platform::OpenMode::kCreateReadWrite);
  ASSERT_NE(f, nullptr);
  uint32_t moved = 0;
  platform::WriteFile(f, "abcdef", 6, &moved);
  EXPECT_EQ(platform::FileSize(f), 6);
  EXPECT_TRUE(platform::SeekFile(f, 4));
  char buf[8];
  // Six bytes with the position at 4 leave two. Asking for 8 still succeeds, and moved tells how
  // many arrived.
  EXPECT_TRUE(platform::ReadFile(f, buf, 8, &moved));
  EXPECT_EQ(std::string(buf, moved), "ef");
  platform::CloseFile(f);
  // This mode keeps what is there: the size is still 6, and after seeking to the end the g is
  // appended instead of replacing anything.
  f = platform::OpenFile(path.c_str(), platform::OpenMode::kAlwaysReadWrite);
  EXPECT_EQ(platform::FileSize(f), 6);
  EXPECT_TRUE(platform::SeekFileEnd(f));
  platform::WriteFile(f, "g", 1, &moved);
  platform::CloseFile(f);
  EXPECT_EQ(Get("f.bin"), "abcdefg");
  // A folder exists under this path but cannot be opened as a file.
  EXPECT_EQ(platform::OpenFile(root_.c_str(), platform::OpenMode::kReadExisting), nullptr);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  Put("sys.dat", "old contents");
  // The name differs in case from the file on disk, and the existing sys.dat has to be the one
  // replaced. The listing further down, with its single entry, confirms that no second spelling
  // appeared.
  EXPECT_EQ(platform::WriteFileAtomic((root_ + "SYS.DAT").c_str(), "new", 3),
            platform::AtomicWriteResult::kOk);
  EXPECT_EQ(Get("sys.dat"), "new");
  // The folder none does not exist, and an atomic write does not create it.
  EXPECT_EQ(platform::WriteFileAtomic((root_ + "none/x.dat").c_str(), "n", 1),
            platform::AtomicWriteResult::kOpenFailed);
  // A folder we may not write to: the old file stays, nothing temporary is left.
  if (geteuid() != 0) {
    // Mode 0555 takes away the right to create files in the folder. Root ignores such bits, hence
    // the check on the user id.
    chmod(root_.c_str(), 0555);
    EXPECT_NE(platform::WriteFileAtomic((root_ + "sys.dat").c_str(), "lost", 4),
              platform::AtomicWriteResult::kOk);
    // Restored before the checks below, and so that TearDown can empty the folder.
    chmod(root_.c_str(), 0755);
    EXPECT_EQ(Get("sys.dat"), "new");
  }
  std::vector<platform::FolderEntry> entries;
  ASSERT_TRUE(platform::ListFolder(root_.c_str(), &entries));
  // A temporary file left behind by either failed write would show up as a second entry.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "sys.dat");
  EXPECT_EQ(platform::WriteFileAtomic((root_ + "empty.dat").c_str(), "", 0),
            platform::AtomicWriteResult::kOk);
  EXPECT_TRUE(platform::FileExists((root_ + "EMPTY.dat").c_str()));
}

TEST_F(FilesTest, DamagedCopiesTakeTheNextFreeNameAndNeedNotReadTheFile) {
  Put("sys.dat", "broken");
  // Occupies the second name ahead of time. The first copy takes .damaged, and the next one must
  // skip 2 and go to 3 without overwriting the earlier copy.
  Put("sys.dat.damaged-2", "an earlier copy");
  std::string kept;
  EXPECT_TRUE(platform::KeepDamagedCopy((root_ + "SYS.DAT").c_str(), &kept));
  // The reported name has no folder and follows the spelling on disk, though the call said
  // SYS.DAT.
  EXPECT_EQ(kept, "sys.dat.damaged");
  EXPECT_TRUE(platform::KeepDamagedCopy((root_ + "sys.dat").c_str(), &kept));
  EXPECT_EQ(kept, "sys.dat.damaged-3");
  EXPECT_EQ(Get("sys.dat.damaged"), "broken");
  EXPECT_EQ(Get("sys.dat.damaged-2"), "an earlier copy");
  EXPECT_EQ(Get("sys.dat.damaged-3"), "broken");
  EXPECT_EQ(Get("sys.dat"), "broken");
  // With mode 0 a user other than root cannot open the file, so the copy has to be made without
  // reading its bytes, as a second name for the same file would be.
  chmod((root_ + "sys.dat").c_str(), 0);
  EXPECT_TRUE(platform::KeepDamagedCopy((root_ + "sys.dat").c_str(), &kept));
  EXPECT_EQ(kept, "sys.dat.damaged-4");
  // Done before the copy is read back: two names of one file share its mode, so this opens up
  // damaged-4 as well.
  chmod((root_ + "sys.dat").c_str(), 0644);
  EXPECT_EQ(Get("sys.dat.damaged-4"), "broken");
  EXPECT_FALSE(platform::KeepDamagedCopy((root_ + "none.dat").c_str(), &kept));
  // A folder is refused just as a missing file is.
  EXPECT_FALSE(platform::KeepDamagedCopy(root_.c_str(), &kept));
}

TEST_F(FilesTest, FolderOperations) {
  EXPECT_TRUE(platform::CreateFolder((root_ + "cg").c_str()));
  // Asking for a folder that exists in another case counts as success, and the single entry listed
  // below shows that none was added.
  EXPECT_TRUE(platform::CreateFolder((root_ + "CG").c_str()));  // already there, in another case
  EXPECT_TRUE(platform::FolderExists((root_ + "Cg").c_str()));
  EXPECT_FALSE(platform::FileExists((root_ + "cg").c_str()));
  Put("cg/a.bmp", "a");
  std::vector<platform::FolderEntry> entries;
  EXPECT_FALSE(platform::ListFolder((root_ + "nothing").c_str(), &entries));
  ASSERT_TRUE(platform::ListFolder(root_.c_str(), &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].is_folder);
  EXPECT_TRUE(platform::DeleteFile((root_ + "CG/A.BMP").c_str()));
  EXPECT_FALSE(platform::FileExists((root_ + "cg/a.bmp").c_str()));
  // A second delete finds nothing and reports false.
  EXPECT_FALSE(platform::DeleteFile((root_ + "cg/a.bmp").c_str()));
}

TEST(ProgramFolder, CutAtTheLastSeparator) {
  platform::SetProgramPathForTesting("/opt/game/game");
  EXPECT_EQ(platform::ProgramFolder(), "/opt/game/");
  const std::string table = u8"表"_sj;
  platform::SetProgramPathForTesting("/opt/" + table + "/run");
  // The 5C byte inside the folder's name must come through whole; the cut is at the slash before
  // run.
  EXPECT_EQ(platform::ProgramFolder(), "/opt/" + table + "/");
  platform::SetProgramPathForTesting("");
  const std::string real = platform::ProgramPath();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(platform::ProgramFolder().back(), '/');
  // A search backwards from position 0 can match only at the start, so this checks that the folder
  // is a prefix of the full path.
  EXPECT_EQ(real.rfind(platform::ProgramFolder(), 0), 0u);
}

TEST(SafeDataName, RefusesEscapesFromTheFolder) {
  const std::string table = u8"表"_sj;  // trail byte 0x5C is no separator
  // Both slashes separate components, and a component equal to .. is refused wherever it stands,
  // even in sub/.. which would not leave the folder. The component ..a passes because it is
  // compared whole. Leading separators and drive letters are refused as well.
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {
      {"a.wav", true},        {"sub\\a.wav", true},   {"sub/./a.wav", true},
      {"..a", true},          {table + ".txt", true}, {"", false},
      {"..", false},          {"../x", false},        {"a\\..\\..\\x", false},
      {"/etc/passwd", false}, {"\\x", false},         {"C:x", false},
      {"c:\\x", false},       {"sub/..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsSafeDataName(c.name.c_str()), c.safe) << c.name;
  EXPECT_FALSE(platform::IsSafeDataName(nullptr));
}

}  // namespace
