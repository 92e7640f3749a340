// vm_fixture.h: the interpreter run headless: a recording fake of its host,
// scenarios compiled by our compiler, and a small assembler for payloads the
// compiler never writes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "platform/clock.h"
#include "script/null_vm_host.h"
#include "script/opcodes.h"

class FakeVmHost : public NullVmHost {
 public:
  FakeVmHost() : slots(new SaveRecord[kSlots]()) {
    record.Clear();
    for (int i = 0; i < kSlots; ++i) slots[i].Clear();
    system = {};
  }

  SaveRecord& CurrentRecord() override { return record; }
  const SaveRecord* Slot(int index) override { return index >= 0 && index < kSlots ? &slots[index] : nullptr; }
  SystemDataPayload& System() override { return system; }
  void SaveSystemData() override { ++system_saves; }
  void ClearCurrentRecord() override {
    record.Clear();
    Note("ClearCurrent");
  }
  int SaveToSlot(int index) override {
    if (index < 0 || index >= kSlots) return 0;
    slots[index] = record;
    slots[index].used = 1;
    return 1;
  }

  void PumpOneMessage() override {
    ++pumps;
    if (quit_after_pumps >= 0 && pumps >= quit_after_pumps) scene = 17;
  }
  int HasKey() override { return key != 0; }
  int GetKey() override { return key; }
  void ClearKey() override { key = 0; }
  int CurrentScene() override { return scene; }
  int GetSceneMode() override { return mode; }
  void SetSceneMode(int m) override {
    mode = m;
    Note("Mode " + std::to_string(m));
  }
  void SetScene(int index, bool enter) override {
    scene = index;
    Note("Scene " + std::to_string(index) + (enter ? " enter" : ""));
  }
  void SetWaitDeadline(uint32_t ms) override { Note("Deadline " + std::to_string(ms)); }
  void SetScriptWait(int on) override { Note("ScriptWait " + std::to_string(on)); }
  void ShowMessageBox(const char* text, const char* caption) override {
    boxes.push_back(platform::ToUtf8(text) + (caption ? std::string("|") + caption : ""));
  }
  void DisableHitAreas() override { Note("DisableHitAreas"); }
  void SetHitArea(int index, int x, int y, int w, int h) override {
    Note("Hit " + std::to_string(index) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
         std::to_string(w) + "x" + std::to_string(h));
  }
  void PlayBgm(int n, int loop, int force) override {
    Note("PlayBgm " + std::to_string(n) + " " + std::to_string(loop) + " " + std::to_string(force));
  }
  void StopBgm(int) override { Note("StopBgm"); }
  void FadeBgm(int seconds) override { Note("FadeBgm " + std::to_string(seconds)); }
  void PlayEffectSound(const char* name, int second) override {
    Note(std::string("Effect ") + name + " " + std::to_string(second));
  }
  void PlaySe(const char* name, uint32_t handle) override { Note(std::string("Se ") + name + " " + Hex(handle)); }
  void StopSe(uint32_t handle) override { Note("StopSe " + Hex(handle)); }
  void PlayVoice(const char* name, int) override { Note(std::string("Voice ") + name); }
  void StopVoice() override { Note("StopVoice"); }
  void PushMessage(const char* voice, const char* speaker, const char* message, std::string* face) override {
    Note(std::string("Push ") + (voice ? voice : "-") + "|" + (speaker ? speaker : "-") + "|" +
         platform::ToUtf8(message));
    if (face && speaker) *face = speaker;
  }
  void OpenChoiceMenu(int count) override { Note("Choices " + std::to_string(count)); }
  void SetChoice(int i, const char* text) override { Note("Choice " + std::to_string(i) + " " + platform::ToUtf8(text)); }
  void LoadBackgroundNote(const char* name) { Note(std::string("Background ") + name); }
  int LoadBackground(const char* name) override {
    LoadBackgroundNote(name);
    return 1;
  }
  void FillBackground(uint8_t r, uint8_t g, uint8_t b) override {
    Note("Fill " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
  }
  void PlaceLayer(int l, int x, int y, const char* name) override {
    Note("Layer " + std::to_string(l) + " " + std::to_string(x) + "," + std::to_string(y) + " " + name);
  }
  void PlayRebuildTransition() override { Note("Transition"); }
  void StartWeather(int type) override { Note("Weather " + std::to_string(type)); }
  void StopWeather() override { Note("WeatherStop"); }
  void RequestWeatherStop() override { Note("WeatherRunOut"); }
  int LoadWeatherMask(const char* name) override {
    Note(std::string("WeatherMask ") + name);
    return 1;
  }
  void SetMepachiTime(int32_t a, int32_t b, int32_t c) override {
    Note("BlinkTiming " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void OnFlagChanged(uint8_t tag, int n) override { Note(std::string("FlagChanged ") + char(tag) + std::to_string(n)); }
  bool SceneWindowOpen() override { return scene_window; }
  void SetSceneWindowLine(int id, const char* text) override { lines[id - 1211] = text; }

  // Calls whose text starts with prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  static constexpr int kSlots = 300;
  SaveRecord record;
  std::unique_ptr<SaveRecord[]> slots;
  SystemDataPayload system;
  int system_saves = 0;
  int scene = 7;
  int mode = 1;
  int key = 0;
  int pumps = 0;
  int quit_after_pumps = -1;
  bool scene_window = false;
  std::string lines[26];
  std::vector<std::string> calls;
  std::vector<std::string> boxes;

 private:
  void Note(const std::string& s) { calls.push_back(s); }
  static std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
  }
};

// A payload made by hand: code from offset 12, the final opcode 1, an empty
// label table and the texts.
class PayloadAssembler {
 public:
  PayloadAssembler() : code_(12, 0) {}
  PayloadAssembler& Op(int b) { return U8(b); }
  PayloadAssembler& U8(int b) {
    code_.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  PayloadAssembler& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  PayloadAssembler& I32(int64_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  PayloadAssembler& Value(int64_t v) { return U8('A').I32(v); }
  PayloadAssembler& Local(int n) { return U8('>').U16(n); }
  PayloadAssembler& Global(int n) { return U8('?').U16(n); }
  PayloadAssembler& Text(const std::string& text) {
    texts_.push_back(text);
    return I32(static_cast<int64_t>(texts_.size()) - 1);
  }
  int Here() const { return static_cast<int>(code_.size()); }
  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> p = code_;
    p.push_back(1);
    const int labels = static_cast<int>(p.size());
    p.push_back(0);
    const int texts = static_cast<int>(p.size());
    for (const auto& t : texts_) {
      p.insert(p.end(), t.begin(), t.end());
      p.push_back(0);
    }
    p.push_back(0);
    for (int i = 0; i < 4; ++i) {
      p[i] = static_cast<uint8_t>(labels >> (8 * i));
      p[4 + i] = static_cast<uint8_t>(texts >> (8 * i));
    }
    return p;
  }

 private:
  std::vector<uint8_t> code_;
  std::vector<std::string> texts_;
};

class VmTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    vm_.SetVmHost(&vm_host_);
    vm_.SetStepLimit(100000);
  }

  // Compiles UTF-8 source, loads the result as start-up does and restarts.
  void Load(const std::string& utf8_source, int type = 0) {
    ASSERT_EQ(Compile(utf8_source), 1) << Log();
    ASSERT_EQ(vm_.LoadScenario("tv2_sce", type), 1);
    vm_.Restart();
  }
  void LoadBytes(const PayloadAssembler& a) {
    const std::vector<uint8_t> p = a.Build();
    ASSERT_EQ(vm_.LoadPayload(p.data(), static_cast<int>(p.size())), 1);
    vm_.Restart();
  }
  int32_t& Local(int n) { return vm_host_.record.play.local_flags[n]; }
  int32_t& Global(int n) { return vm_host_.system.global_flags[n]; }
  std::string StringFlag(int n) const { return vm_host_.record.play.string_flags[n]; }

  FakeVmHost vm_host_;
  platform::ScopedFakeClock clock_;
};
