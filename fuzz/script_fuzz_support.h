// script_fuzz_support.h: what the scenario and define fuzz targets share: a
// private folder as the program folder, in memory where the system offers
// it (every compile flushes its files), removed at exit.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "script/compiler_host.h"

namespace script_fuzz {

class QuietHost : public CompilerHost {
 public:
  // The folder and all the target left in it go at exit (the host is a
  // static of the target).
  QuietHost() {
    static char shm_folder[] = "/dev/shm/quilve_fuzz_script_XXXXXX";
    static char disk_folder[] = "/tmp/quilve_fuzz_script_XXXXXX";
    const char* made = mkdtemp(shm_folder);
    if (!made) made = mkdtemp(disk_folder);
    if (made) {
      made_ = made;
      folder_ = made_ + "/";
    }
  }
  ~QuietHost() override {
    std::error_code ignored;
    if (!made_.empty()) std::filesystem::remove_all(made_, ignored);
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
  std::string made_;
  std::string folder_ = "/tmp/";
};

}  // namespace script_fuzz
