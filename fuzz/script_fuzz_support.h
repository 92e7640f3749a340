// script_fuzz_support.h: what the scenario and define fuzz targets share: a
// private folder as the program folder, in memory where the system offers
// it (every compile flushes its files), removed at exit.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "script/compiler_host.h"

namespace script_fuzz {

class QuietHost : public CompilerHost {
 public:
  // The files the target leaves in the folder, removed with it at exit (the
  // host is a static of the target).
  explicit QuietHost(std::initializer_list<const char*> files) : files_(files) {
    static char shm_folder[] = "/dev/shm/quilve_fuzz_script_XXXXXX";
    static char disk_folder[] = "/tmp/quilve_fuzz_script_XXXXXX";
    made_ = mkdtemp(shm_folder);
    if (!made_) made_ = mkdtemp(disk_folder);
    if (made_) folder_ = std::string(made_) + "/";
  }
  ~QuietHost() override {
    if (!made_) return;
    for (const char* f : files_) std::remove((folder_ + f).c_str());
    rmdir(made_);
  }
  void PumpMessages() override {}
  bool ImageExists(const char*) override { return false; }
  bool LoadVoiceChannel(const char*) override { return false; }
  std::string ProgramFolder() override { return folder_; }
  void ShowMessageBox(const char*, const char*, bool, int) override {}

  // Runs fn with the folder as the current one (compile.log goes there, not
  // where libFuzzer keeps its files); false when it could not be entered.
  template <typename Fn>
  bool InFolder(Fn fn) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(folder_.c_str()) != 0) return false;
    fn();
    if (chdir(cwd) != 0) std::abort();
    return true;
  }

 private:
  char* made_ = nullptr;
  std::string folder_ = "/tmp/";
  std::vector<const char*> files_;
};

}  // namespace script_fuzz
