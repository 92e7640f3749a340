// data_disc_test.cpp: the data disc from a fake label folder and mount table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_disc.h"
#include "platform/sj_literal.h"

namespace {

namespace fs = std::filesystem;

// A lookup goes from a label to a link in by-label, from the link to a device path, and from that
// path to a line of the mount table. SetUp builds the links and points the lookup at this folder
// through two environment variables; the mounts file does not exist until a test calls
// WriteMounts.
class DataDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs in its own process alongside the others: one folder per test.
    root_ = fs::path(QUILVE_BUILD_DIR) / "data_disc_test" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what a run that stopped before TearDown may have left; create_symlink fails on an
    // existing name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "by-label");
    for (const char* dev : {"sr0", "sr1", "sda1"}) std::ofstream(root_ / "dev" / dev) << "";
    fs::create_symlink("../dev/sr0", root_ / "by-label" / "KESTRAVO");
    fs::create_symlink("../dev/sda1", root_ / "by-label" / "home");
    // The C++ escape yields one backslash, so the link is named my\x20disc, with the space written
    // as \x20. The lookup has to decode it to match MY DISC.
    fs::create_symlink("../dev/sr1", root_ / "by-label" / "my\\x20disc");
    setenv("QUILVE_DISC_LABELS", (root_ / "by-label").c_str(), 1);
    setenv("QUILVE_DISC_MOUNTS", (root_ / "mounts").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUILVE_DISC_LABELS");
    unsetenv("QUILVE_DISC_MOUNTS");
    fs::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next lookup.
  void WriteMounts(const std::string& text) { std::ofstream(root_ / "mounts") << text; }
  std::string Dev(const char* name) const { return (root_ / "dev" / name).string(); }
  fs::path root_;
};

TEST_F(DataDisc, FindsTheMountedVolumeByLabelIgnoringCase) {
  // Mount tables write a space as \040. The folder comes back decoded and ending in one slash,
  // whether or not the table had it: /home becomes /home/ and /mnt/other/ stays as it is.
  WriteMounts("proc /proc proc rw 0 0\n" + Dev("sda1") + " /home ext4 rw 0 0\n" + Dev("sr0") +
              " /media/cd\\040one iso9660 ro 0 0\n" + Dev("sr1") + " /mnt/other/ udf ro 0 0\n");
  struct Case {
    const char* label;
    const char* folder;
  } cases[] = {
      {"KESTRAVO", "/media/cd one/"},
      {"kestravo", "/media/cd one/"},
      {"MY DISC", "/mnt/other/"},
      {"HOME", "/home/"},
      {"KESTRAV", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FindDataDisc(c.label), c.folder) << c.label;
  EXPECT_EQ(platform::FindDataDisc(nullptr), "");
}

TEST_F(DataDisc, MountPointComesBackInCp932) {
  WriteMounts(Dev("sr0") + " " + reinterpret_cast<const char*>(u8"/media/表") +
              " iso9660 ro 0 0\n");
  // The last character is 95 5C in CP932. Its second byte equals a backslash but is no separator,
  // so the slash must still be added.
  const std::string folder = u8"/media/表/"_sj;
  EXPECT_EQ(platform::FindDataDisc("KESTRAVO"), folder);
}

TEST_F(DataDisc, NoneFoundGivesEmpty) {
  WriteMounts(Dev("sda1") +
              " /home ext4 rw 0 0\n");  // the disc's label exists but it is not mounted
  EXPECT_EQ(platform::FindDataDisc("KESTRAVO"), "");
  // Lines with too few fields, broken escapes or great length must be passed over without failing.
  WriteMounts("garbage\n\n \\\\\\ x\n" + std::string(5000, 'x') + "\n");
  EXPECT_EQ(platform::FindDataDisc("KESTRAVO"), "");
  setenv("QUILVE_DISC_LABELS", (root_ / "missing").c_str(), 1);
  EXPECT_EQ(platform::FindDataDisc("KESTRAVO"), "");
  setenv("QUILVE_DISC_MOUNTS", (root_ / "missing").c_str(), 1);
  EXPECT_EQ(platform::FindDataDisc("KESTRAVO"), "");
}

}  // namespace
