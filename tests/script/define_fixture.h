// define_fixture.h: a define table wired to a scenario compile in a scratch
// folder, and a face-animation host that records the calls it gets.
#pragma once

#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "script/define_table.h"

class RecordingAnimeHost : public FaceAnimeHost {
 public:
  void StopKutiAll() override { calls.push_back("StopKutiAll"); }
  int StartKuti(int slot, const char* name, Surface*, int layer_x) override {
    calls.push_back("StartKuti " + std::to_string(slot) + " " + platform::ToUtf8(name) + " " +
                    std::to_string(layer_x));
    return 1;
  }
  int StartGroupKuti(int slot, const char* name, Surface*, int layer_x,
                     const char* group) override {
    calls.push_back("StartGroupKuti " + std::to_string(slot) + " " + platform::ToUtf8(name) + " " +
                    std::to_string(layer_x) + " " + platform::ToUtf8(group));
    return 1;
  }
  void StopFullAnimeAll() override { calls.push_back("StopFullAnimeAll"); }
  void StartFullAnime(int slot, const char* name, Surface*, int layer_x) override {
    calls.push_back("StartFullAnime " + std::to_string(slot) + " " + platform::ToUtf8(name) + " " +
                    std::to_string(layer_x));
  }
  const char* LayerPictureName(int layer) override {
    return layer < static_cast<int>(layers.size()) ? layers[layer].c_str() : "";
  }
  int LayerX(int layer) override { return layer * 100; }
  const char* BackgroundName() override { return background.c_str(); }

  std::vector<std::string> calls;
  std::vector<std::string> layers;  // CP932 picture names by layer
  std::string background;           // CP932
};

class DefineTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    table_.SetScenarioVM(&vm_);
    table_.SetFaceAnimeHost(&anime_);
    vm_.SetDefineTable(&table_);
  }

  // Compiles UTF-8 define text into tv2_define.dat of the scratch folder.
  int CompileDefine(const std::string& utf8_text) {
    const std::string text = platform::ToCp932(utf8_text);
    EXPECT_EQ(table_.SourceTokenizer().LoadFromMemory(text.data(), static_cast<int>(text.size())),
              kStreamOk);
    return table_.Compile();
  }
  // The unscrambled records of tv2_define.dat; empty when missing or bad.
  std::vector<uint8_t> Records() const { return Unscramble(scratch_.Read("tv2_define.dat")); }
  // Loads raw records into a fresh table as LoadDefine does after unscrambling.
  static void LoadRecords(DefineTable* table, const std::vector<uint8_t>& records) {
    table->Output().Alloc(static_cast<int>(records.size()));
    if (!records.empty()) std::memcpy(table->Output().Data(), records.data(), records.size());
    table->Load();
  }
  // Compiles and loads back into the same table, as a compile run does.
  void CompileAndLoad(const std::string& utf8_text) {
    ASSERT_EQ(CompileDefine(utf8_text), 1);
    LoadRecords(&table_, Records());
  }

  DefineTable table_;
  RecordingAnimeHost anime_;
};

inline std::string Sj(const char8_t* utf8) {
  return platform::ToCp932(reinterpret_cast<const char*>(utf8));
}
