// compiler_fixture.h: a scenario compile in a scratch folder with a fake host,
// and readers of what it wrote.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "base/scratch_folder.h"
#include "base/stream_scrambler.h"
#include "platform/encoding.h"
#include "script/compiler_host.h"
#include "script/scenario_vm.h"

// Records what the compiler asked of the program.
// The unscrambled contents of a compiled file; empty when it is missing or bad.
inline std::vector<uint8_t> Unscramble(const std::string& file) {
  MemoryStream in, out;
  if (file.size() < 20) return {};
  in.Alloc(static_cast<int>(file.size()));
  std::memcpy(in.Data(), file.data(), file.size());
  StreamScrambler scrambler;
  if (scrambler.DecodeStream(&in, &out) != kStreamOk || !out.Data()) return {};
  return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

class FakeHost : public CompilerHost {
 public:
  void ShowProgress(const char* text) override { progress.push_back(platform::ToUtf8(text)); }
  void PumpMessages() override { ++pumps; }
  bool WindowClosed() override { return close_after_pumps >= 0 && pumps >= close_after_pumps; }
  bool ImageExists(const char* name) override {
    image_checks.push_back(name);
    return images.count(name) > 0;
  }
  bool LoadVoiceChannel(const char* name) override {
    sound_checks.push_back(name);
    return sounds.count(name) > 0;
  }
  bool SoundPackFound() override { return sound_pack; }
  bool IsSystemPartsFile(const char* name) override { return system_parts.count(name) > 0; }
  std::string ProgramFolder() override { return folder; }
  void ShowMessageBox(const char* text, const char* caption, bool, int) override {
    boxes.push_back(platform::ToUtf8(caption) + "|" + platform::ToUtf8(text));
  }

  std::string folder;
  std::vector<std::string> progress;
  int pumps = 0;
  int close_after_pumps = -1;
  std::set<std::string> images, sounds, system_parts;
  std::vector<std::string> image_checks, sound_checks, boxes;
  bool sound_pack = false;
};

class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(chdir(scratch_.Path().c_str()), 0);
    host_.folder = scratch_.Path();
    vm_.SetCompilerHost(&host_);
  }
  void TearDown() override { [[maybe_unused]] int rc = chdir(old_cwd_.c_str()); }

  // Compiles UTF-8 source text (converted to CP932 as a scenario writer saves it).
  int Compile(const std::string& utf8_source) {
    return CompileBytes(platform::ToCp932(utf8_source));
  }
  int CompileBytes(const std::string& cp932_source) {
    EXPECT_EQ(vm_.SourceTokenizer().LoadFromMemory(cp932_source.data(),
                                                   static_cast<int>(cp932_source.size())),
              kStreamOk);
    return vm_.Compile();
  }
  // Compiles CP932 source on a fresh object with the same host and folder, so
  // each case of a table starts from empty tables.
  int CompileFresh(const std::string& cp932_source) {
    fresh_ = std::make_unique<ScenarioVM>();
    fresh_->SetCompilerHost(&host_);
    EXPECT_EQ(fresh_->SourceTokenizer().LoadFromMemory(cp932_source.data(),
                                                       static_cast<int>(cp932_source.size())),
              kStreamOk);
    return fresh_->Compile();
  }

  // The unscrambled payload of tv2_sce.dat; empty when it is missing or bad.
  std::vector<uint8_t> Payload() const { return Unscramble(scratch_.Read("tv2_sce.dat")); }
  static int32_t Int32At(const std::vector<uint8_t>& p, size_t at) {
    if (at + 4 > p.size()) return -1;
    return static_cast<int32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16 |
                                static_cast<uint32_t>(p[at + 3]) << 24);
  }
  // The code from offset 12 up to (without) the final opcode 1.
  std::vector<uint8_t> CodeBytes() const {
    const std::vector<uint8_t> p = Payload();
    const int32_t end = Int32At(p, 0);
    if (end < 13 || static_cast<size_t>(end) > p.size()) return {};
    return std::vector<uint8_t>(p.begin() + 12, p.begin() + end - 1);
  }
  std::vector<DebugLineMapEntry> LineMap() const {
    const std::string file = scratch_.Read("modebug.bin");
    std::vector<DebugLineMapEntry> entries(file.size() / 8);
    if (!entries.empty()) std::memcpy(entries.data(), file.data(), entries.size() * 8);
    return entries;
  }
  // compile.log as UTF-8 ("" when there is none).
  std::string Log() const { return platform::ToUtf8(scratch_.Read("compile.log")); }
  bool LogExists() const { return scratch_.Exists("compile.log"); }
  // The message lines of compile.log, without the banners and empty lines.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string log = Log();
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find("\r\n", start);
      if (end == std::string::npos) end = log.size();
      const std::string line = log.substr(start, end - start);
      if (!line.empty() && line.rfind("*** ", 0) != 0) lines.push_back(line);
      start = end + 2;
    }
    return lines;
  }

  ScratchFolder scratch_;
  FakeHost host_;
  ScenarioVM vm_;
  std::unique_ptr<ScenarioVM> fresh_;

 private:
  std::string old_cwd_;
};

// UTF-8 text from a u8 literal (bind it outside the EXPECT macros).
inline std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Expected bytes written compactly: "70" a byte, "c:>" a character, "w:N" an
// int16, "d:N" an int32, little-endian.
inline std::vector<uint8_t> Bytes(const std::string& spec) {
  std::vector<uint8_t> out;
  size_t pos = 0;
  while (pos < spec.size()) {
    while (pos < spec.size() && spec[pos] == ' ') ++pos;
    if (pos >= spec.size()) break;
    size_t end = spec.find(' ', pos);
    if (end == std::string::npos) end = spec.size();
    const std::string item = spec.substr(pos, end - pos);
    pos = end;
    if (item.rfind("c:", 0) == 0) {
      out.push_back(static_cast<uint8_t>(item[2]));
    } else if (item.rfind("w:", 0) == 0) {
      const auto v = static_cast<uint16_t>(std::stol(item.substr(2)));
      out.push_back(v & 0xFF);
      out.push_back(v >> 8);
    } else if (item.rfind("d:", 0) == 0) {
      const auto v = static_cast<uint32_t>(std::stoll(item.substr(2)));
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    } else {
      out.push_back(static_cast<uint8_t>(std::stoi(item)));
    }
  }
  return out;
}
