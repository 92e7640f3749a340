// damaged_file_test.cpp: what the system data and the save store do with a
// damaged file (kept aside once, the player told once, the copy never
// replaced) and with what an interrupted write left beside it.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/save_store.h"
#include "core/save_store_test_util.h"
#include "core/system_data.h"

namespace {

using save_test::Folder;
using save_test::ReadBytes;
using save_test::WriteBytes;

// The two owners of a stored file, behind the same few calls.
struct Owner {
  const char* file;
  std::function<int()> read;
  std::function<int()> write;
  std::function<DamagedFileKeeper&()> damage;
};

class DamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = save_test::ScratchFolder();
    system_->SetFolder(Folder(dir_));
    store_->SetFolder(Folder(dir_));
  }
  std::vector<Owner> Owners() {
    return {
        {kSystemDataFileName, [this] { return system_->Load(); },
         [this] { return system_->Save(); },
         [this]() -> DamagedFileKeeper& { return system_->damage(); }},
        {kSaveFileName, [this] { return store_->ReadFile(); },
         [this] { return store_->WriteFile(); },
         [this]() -> DamagedFileKeeper& { return store_->damage(); }},
    };
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_;
  std::unique_ptr<SystemData> system_ = std::make_unique<SystemData>();
  std::unique_ptr<SaveStore> store_ = std::make_unique<SaveStore>();
};

TEST_F(DamagedFileTest, ADamagedFileIsKeptAsideOnceAndItsCopyIsNeverReplaced) {
  for (const Owner& o : Owners()) {
    const std::filesystem::path file = dir_ / o.file;
    const std::string kept = std::string(o.file) + ".damaged";
    const std::vector<uint8_t> junk(3000, 0xA5), other_junk(100, 0x3C);
    WriteBytes(file, junk);
    EXPECT_EQ(o.read(), 0) << o.file;
    EXPECT_EQ(ReadBytes(dir_ / kept), junk) << o.file;
    EXPECT_EQ(ReadBytes(file), junk) << "the damaged file itself is left as it was";
    const std::string notice = o.damage().TakeNotice();
    EXPECT_NE(notice.find(kept), std::string::npos) << notice;
    EXPECT_EQ(o.damage().TakeNotice(), "") << "the player is told once";

    // Read again before anything was written: no second copy.
    EXPECT_EQ(o.read(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / (kept + "-2"))) << o.file;

    // Written over, then damaged again: the first copy stays, the next gets a new name.
    ASSERT_EQ(o.write(), 1) << o.file;
    EXPECT_EQ(ReadBytes(dir_ / kept), junk);
    WriteBytes(file, other_junk);
    EXPECT_EQ(o.read(), 0);
    EXPECT_EQ(ReadBytes(dir_ / kept), junk);
    EXPECT_EQ(ReadBytes(dir_ / (kept + "-2")), other_junk) << o.file;
    EXPECT_NE(o.damage().TakeNotice(), "");
  }
}

TEST_F(DamagedFileTest, FilesOfTheWrongSizeAreReadAsFarAsTheyGoAndKeptAside) {
  for (const Owner& o : Owners()) {
    ASSERT_EQ(o.write(), 1);
    const std::filesystem::path file = dir_ / o.file;
    auto bytes = ReadBytes(file);
    const auto whole = bytes;
    for (const size_t size : {bytes.size() - 1, bytes.size() + 7}) {
      bytes = whole;
      bytes.resize(size, 0);
      WriteBytes(file, bytes);
      EXPECT_EQ(o.read(), 1) << o.file << " " << size;
      EXPECT_NE(o.damage().TakeNotice(), "") << o.file << " " << size;
      EXPECT_EQ(o.write(), 1);
    }
    EXPECT_EQ(ReadBytes(dir_ / (std::string(o.file) + ".damaged")).size(), whole.size() - 1);
    EXPECT_EQ(ReadBytes(dir_ / (std::string(o.file) + ".damaged-2")).size(), whole.size() + 7);
  }
}

TEST_F(DamagedFileTest, MissingAndWholeFilesNeedNothingKept) {
  for (const Owner& o : Owners()) {
    EXPECT_EQ(o.read(), 0) << o.file;
    ASSERT_EQ(o.write(), 1);
    EXPECT_EQ(o.read(), 1);
    EXPECT_EQ(o.damage().TakeNotice(), "") << o.file;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{kSaveFileName, kSystemDataFileName}));
}

// What a killed writer leaves is removed at the next start; a file of that
// name that this program did not write (someone else's, a link, a folder) stays.
TEST_F(DamagedFileTest, StaleTemporariesAreRemovedAtTheFirstReadAndOnlyOurs) {
  for (const Owner& o : Owners()) {
    const std::string name = o.file;
    ASSERT_EQ(o.write(), 1);
    WriteBytes(dir_ / (name + ".tmp"), std::vector<uint8_t>(500, 1));
    WriteBytes(dir_ / (name + ".tmpA1b2C3"),
               std::vector<uint8_t>(10, 2));       // an earlier build's name
    WriteBytes(dir_ / (name + ".tmpA1b2C"), {3});  // not one of our names
    WriteBytes(dir_ / (name + ".bak"), {4});
  }
  const std::string linked = std::string(kSaveFileName) + ".tmpzzzzzz";
  ASSERT_EQ(link((dir_ / (std::string(kSaveFileName) + ".bak")).c_str(), (dir_ / linked).c_str()),
            0);
  std::filesystem::create_directory(dir_ / (std::string(kSaveFileName) + ".tmpFolder"));

  auto system = std::make_unique<SystemData>();
  system->SetFolder(Folder(dir_));
  auto store = std::make_unique<SaveStore>();
  store->SetFolder(Folder(dir_));
  EXPECT_EQ(system->Load(), 1);
  EXPECT_EQ(store->ReadFile(), 1);
  const std::string s = kSaveFileName, d = kSystemDataFileName;
  std::vector<std::string> expected = {s,      s + ".bak", s + ".tmpA1b2C", s + ".tmpFolder",
                                       linked, d,          d + ".bak",      d + ".tmpA1b2C"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

TEST_F(DamagedFileTest, AStaleTemporaryIsReplacedByTheNextWriteAndALinkIsRefused) {
  const std::filesystem::path file = dir_ / kSaveFileName;
  const std::filesystem::path temp = dir_ / (std::string(kSaveFileName) + ".tmp");
  WriteBytes(temp, {9, 9, 9});
  EXPECT_EQ(store_->WriteFile(), 1);
  EXPECT_FALSE(std::filesystem::exists(temp));
  const auto saved = ReadBytes(file);

  // A symbolic link where the temporary goes is not ours: the write is refused
  // and what the link points at stays untouched.
  WriteBytes(dir_ / "elsewhere", {7});
  std::filesystem::create_symlink(dir_ / "elsewhere", temp);
  EXPECT_EQ(store_->WriteFile(), 0);
  EXPECT_EQ(ReadBytes(dir_ / "elsewhere"), std::vector<uint8_t>{7});
  EXPECT_EQ(ReadBytes(file), saved);
}

}  // namespace
