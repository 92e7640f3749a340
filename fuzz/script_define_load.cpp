// script_define_load.cpp: random bytes as the unscrambled records of
// tv2_define.dat, read by DefineTable::Load; every table it fills is then
// looked up and the face-animation starts run over it.
#include <cstdint>
#include <cstring>
#include <memory>

#include "script/define_table.h"
#include "script/scenario_vm.h"

namespace {

// Checks every slot number the table hands to the animation.
class CheckingHost : public FaceAnimeHost {
 public:
  // The three start calls differ in the slot limit they pass to Check: layers, mouth slots or
  // full-face slots.
  int StartKuti(int slot, const char* name, Surface*, int) override {
    return Check(slot, kFaceLayerCount, name);
  }
  int StartGroupKuti(int slot, const char* name, Surface*, int, const char* group) override {
    if (!group) __builtin_trap();
    return Check(slot, kMouthSlotCount, name);
  }
  void StartFullAnime(int slot, const char* name, Surface*, int) override {
    Check(slot, kFullFaceSlotCount, name);
  }
  // Only layer 3 reports a picture; the other layers answer with an empty string, never null.
  const char* LayerPictureName(int layer) override { return layer == 3 ? layer_name : ""; }
  const char* BackgroundName() override { return background; }

  const char* layer_name = "";
  const char* background = "";

 private:
  // Valid slots run from 0 to count - 1, and the name must fit kFaceNameBytes with its terminator.
  // The result is always 1, so the table sees each start succeed.
  static int Check(int slot, int count, const char* name) {
    if (slot < 0 || slot >= count || !name || std::strlen(name) >= kFaceNameBytes) __builtin_trap();
    return 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto vm = std::make_unique<ScenarioVM>();
  auto table = std::make_unique<DefineTable>();
  CheckingHost host;
  table->SetScenarioVM(vm.get());
  table->SetFaceAnimeHost(&host);
  table->Output().Alloc(static_cast<int>(size));
  // An empty input may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (size) std::memcpy(table->Output().Data(), data, size);
  table->Load();

  if (table->PictureNameCount() > kPictureNameCount || vm->AliasCount() > ALIAS_TABLE_SIZE)
    __builtin_trap();
  // Adds up text lengths without terminators, over full capacities, for the comparison with the
  // input size at the end.
  size_t total = 0;
  for (int i = 0; i < kPictureNameCount; ++i) total += std::strlen(table->PictureName(i));
  for (int i = 0; i < kSystemMessageCount; ++i) total += std::strlen(table->SystemMessage(i));
  for (int i = 0; i < kMemoryTextCount; ++i)
    total += std::strlen(table->MemoryTitle(i)) + std::strlen(table->MemoryText(i));
  for (int g = 0; g < kFullGroupCount; ++g) {
    if (table->FullGroupMemberCount(g) > kGroupMemberCount) __builtin_trap();
    // Empty groups are skipped, which also keeps the member index count - 1 used for mouth groups
    // from becoming -1.
    if (table->FullGroupMemberCount(g) == 0) continue;
    // The host must report this background before the start call, because the table can ask for it
    // while choosing an animation.
    host.background = table->FullGroupName(g);
    table->StartGroupAnime(host.background, nullptr);
  }
  for (int g = 0; g < kMouthGroupCount; ++g) {
    if (table->MouthGroupMemberCount(g) > kGroupMemberCount) __builtin_trap();
    if (table->MouthGroupMemberCount(g) == 0) continue;
    // The first member poses as the layer picture and the last as the background; in a group of
    // one they are the same name.
    host.layer_name = table->MouthGroupMember(g, 0);
    host.background = table->MouthGroupMember(g, table->MouthGroupMemberCount(g) - 1);
    table->StartSpeakerAnime(table->MouthGroupName(g));
  }
  // Only a null result fails: with duplicate names the lookup may return another record than the
  // i-th.
  for (int i = 0; i < table->MepachiCount(); ++i)
    if (table->FindMepachi(table->Mepachi(i).name) == nullptr) __builtin_trap();
  // Every text kept comes from bytes of its own in the input.
  if (total > size) __builtin_trap();
  return 0;
}
