// scratch_folder.h: a fresh folder per test, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Creates a uniquely named folder under the system's temporary directory and deletes it with its
// contents when the object goes out of scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the X characters in place, so it needs a writable string; on failure path_
    // stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "quilve_base_XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    // With an error code, remove_all reports failures without throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // The folder with a trailing '/', and a file name inside it.
  std::string Path(const std::string& name = "") const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    // A missing file reads as an empty string.
    std::ifstream in(Path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

 private:
  std::string path_;
};
