// pack_tool_test.cpp: quilve-pack from the command line, when it has been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/scratch_folder.h"

namespace {

// The built quilve-pack program is run through the shell, and its exit status and the files it
// leaves are checked; the test is skipped when the program does not exist. One pack is created
// first, and the list and extract steps then work on it.
std::string Tool() { return std::string(QUILVE_BUILD_DIR) + "/quilve-pack"; }

int RunTool(const std::string& args) {
  // The shell splits args at spaces, so paths must not contain any. Output is discarded and only
  // the status comes back.
  return std::system((Tool() + " " + args + " >/dev/null 2>&1").c_str());
}

TEST(PackTool, CreatesListsAndExtractsTheTwoMemberPack) {
  if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "quilve-pack not built";
  ScratchFolder dir;
  dir.Write("a.wav", "0123456789");
  dir.Write("bb.eog", "xyz");
  const std::string pck = dir.Path("t.pck");
  // ":7" after a path sets the member's key; bb.eog has none and gets key 0.
  ASSERT_EQ(RunTool("create " + pck + " " + dir.Path("a.wav") + ":7 " + dir.Path("bb.eog")), 0);
  const std::string expected =
      std::string("\x02\0\0\0\x07\0\0\0\x29\0\0\0\x0a\0\0\0\0\0\0\0\x33\0\0\0\x03\0\0\0", 28) +
      std::string("a.wav\0bb.eog\0", 13) + "0123456789xyz";
  EXPECT_EQ(dir.Read("t.pck"), expected);

  // Calls the shell directly because RunTool throws the output away.
  ASSERT_EQ(std::system((Tool() + " list " + pck + " > " + dir.Path("list.txt")).c_str()), 0);
  EXPECT_EQ(dir.Read("list.txt"), "a.wav\t7\t41\t10\nbb.eog\t0\t51\t3\n");
  ASSERT_EQ(RunTool("extract " + pck + " BB.EOG " + dir.Path("out")), 0);
  EXPECT_EQ(dir.Read("out"), "xyz");

  std::filesystem::create_directory(dir.Path("into"));
  // When the destination is a folder, the file takes the name stored in the pack, a.wav, not the
  // spelling asked for.
  ASSERT_EQ(RunTool("extract " + pck + " A.WAV " + dir.Path("into")), 0);
  EXPECT_EQ(dir.Read("into/a.wav"), "0123456789");

  // A member whose name climbs out of the folder is not written there.
  const std::string hostile =
      std::string("\x01\0\0\0\0\0\0\0\x16\0\0\0\x01\0\0\0", 16) + "../x" + '\0' + "!";
  dir.Write("h.pck", hostile);
  EXPECT_NE(RunTool("extract " + dir.Path("h.pck") + " ../x " + dir.Path("into")), 0);
  EXPECT_FALSE(dir.Exists("x"));

  EXPECT_NE(RunTool("extract " + pck + " none " + dir.Path("out2")), 0);
  EXPECT_FALSE(dir.Exists("out2"));
  EXPECT_NE(RunTool("create " + dir.Path("u.pck") + " " + dir.Path("missing")), 0);
  EXPECT_FALSE(dir.Exists("u.pck"));
  EXPECT_NE(RunTool("bogus"), 0);
}

}  // namespace
