// single_instance_test.cpp: a second process for the same folder and title is
// refused while the first holds its claim.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/single_instance.h"

namespace {

// Runs the claim in a child process, which first drops what it inherited so
// that it starts like a fresh copy: 1 when it got the claim, 0 when refused.
int ClaimInChild(const char* title, const char* folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    platform::ReleaseSingleInstance();
    _exit(platform::ClaimSingleInstance(title, folder) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, SecondProcessForTheSameFolderIsRefused) {
  const std::string folder = "/test/" + std::to_string(getpid()) + "/";
  const std::string other = folder + "other/";
  ASSERT_TRUE(platform::ClaimSingleInstance("title", folder.c_str()));
  EXPECT_TRUE(
      platform::ClaimSingleInstance("title", folder.c_str()));  // this process already holds it
  struct Case {
    const char* title;
    std::string folder;
    int child;
  } cases[] = {
      {"title", folder, 0},
      {"title", other, 1},
      {"another title", folder, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClaimInChild(c.title, c.folder.c_str()), c.child) << c.title << " " << c.folder;
  platform::ReleaseSingleInstance();
  EXPECT_EQ(ClaimInChild("title", folder.c_str()), 1);
}

}  // namespace
