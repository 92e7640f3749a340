// save_store_test_util.h: a scratch folder per test, raw file access, and the
// two ways a write is made to fail in the system data and save store tests.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "base/stream_scrambler.h"

namespace save_test {

// A fresh, empty folder named after the running test.
inline std::filesystem::path ScratchFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(QUILVE_BUILD_DIR) / "scratch_savedata" /
                              (std::string(info->test_suite_name()) + "." + info->name());
  std::error_code ignored;
  if (std::filesystem::exists(dir, ignored))
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string Folder(const std::filesystem::path& dir) { return dir.string() + "/"; }

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Unscrambles a whole file's bytes; empty when they do not decode.
inline std::vector<uint8_t> Decode(const std::vector<uint8_t>& file) {
  MemoryStream in;
  in.Alloc(static_cast<int>(file.size()));
  if (file.empty() || in.Length() != static_cast<int>(file.size())) return {};
  std::copy(file.begin(), file.end(), in.Data());
  MemoryStream out;
  StreamScrambler scrambler;
  if (scrambler.DecodeStream(&in, &out) != kStreamOk) return {};
  return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

// Scrambles bytes as the engine would store them.
inline std::vector<uint8_t> Encode(const void* data, size_t size) {
  MemoryStream in;
  in.Alloc(static_cast<int>(size));
  std::copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size, in.Data());
  MemoryStream out;
  StreamScrambler scrambler;
  if (scrambler.EncodeStream(&in, &out) != kStreamOk) return {};
  return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

// While alive, no file may grow past `bytes`: writes beyond fail as on a full
// disk. Unlike folder permissions this binds root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

// Makes a folder read-only for the guard's lifetime. Root ignores folder
// permissions; InReadOnlyFolder covers that case.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& dir) : dir_(dir) {
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  ~ReadOnlyFolder() { std::filesystem::permissions(dir_, std::filesystem::perms::owner_all); }

 private:
  std::filesystem::path dir_;
};

// The files a loader must refuse, made from a valid one: none at all, empty,
// too short for the header, the header cut short, and a broken magic.
struct UnusableFile {
  const char* name;
  std::vector<uint8_t> bytes;
  bool present;
};

inline std::vector<UnusableFile> UnusableFiles(const std::vector<uint8_t>& valid,
                                               const std::vector<uint8_t>& bad_magic) {
  return {
      {"missing", {}, false},
      {"empty", {}, true},
      {"10 bytes", std::vector<uint8_t>(10, 0), true},
      {"header 19 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 19), true},
      {"bad magic", bad_magic, true},
  };
}

// Puts the case's file in place (or removes it when the case has none).
inline void PlaceFile(const std::filesystem::path& file, const UnusableFile& c) {
  std::filesystem::remove(file);
  if (c.present) WriteBytes(file, c.bytes);
}

// Runs fn (which returns 0..255) while dir cannot be written and returns its
// result. As root, fn runs in a child process that has become nobody, so the
// root-owned folder binds it; changes fn makes in memory then stay in the
// child. -1 when the child could not be run.
inline int InReadOnlyFolder(const std::filesystem::path& dir, const std::function<int()>& fn) {
  if (geteuid() != 0) {
    ReadOnlyFolder read_only(dir);
    return fn();
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
    _exit(fn() & 0xFF);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
    return -1;
  return WEXITSTATUS(status);
}

}  // namespace save_test
