// scenario_vm_control.cpp: jumps, subroutine calls, the replay markers and
// the replay start, Program, the picture rebuild after a load, the event areas
// and the alias log.
#include <cstdio>
#include <cstring>

#include "base/scene_index.h"
#include "platform/sj_literal.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace {

const char* GosubLimitText() { return u8"GOSUBで飛べる限界を超えました"_sj; }

}  // namespace

// ---- Calls.

// A call past the stack's depth is refused, so every Return still finds the
// position its own call stored.
void ScenarioVM::Call(int32_t target, int32_t return_position) {
  PlayState& play = Play();
  if (play.call_depth >= GOSUB_STACK_DEPTH) {
    vm_host().ShowMessageBox(GosubLimitText(), nullptr);
    return;
  }
  play.return_stack[play.call_depth++] = return_position;
  JumpTo(target);
}

void ScenarioVM::ReturnFromCall() {
  PlayState& play = Play();
  if (play.call_depth < 1 || play.call_depth > GOSUB_STACK_DEPTH) {
    vm_host().ShowMessageBox(GosubLimitText(), nullptr);
    return;
  }
  --play.call_depth;
  JumpTo(play.return_stack[play.call_depth]);
}

int ScenarioVM::OpJump(uint8_t op, int mode) {
  const int32_t target = static_cast<int32_t>(ReadU32());
  if (mode != STEP_MODE_RUN) return op;
  if (op == kOpGoto)
    JumpTo(target);
  else
    Call(target, code_.Tell());
  return op;
}

int ScenarioVM::OpReturn(uint8_t op, int mode) {
  if (mode == STEP_MODE_RUN) ReturnFromCall();
  return op;
}

// ---- Replay markers.

void ScenarioVM::RecordReplayScene(int n) {
  SystemDataPayload& sys = System();
  if (n < 0 || n >= kReplaySceneCount || sys.scene_seen[n] != 0) return;
  const PlayState& play = Play();
  sys.scene_seen[n] = 1;
  sys.replay_music[n] = play.music_number;
  sys.replay_positions[n] = code_.Tell();
  script_text::CopyToField(sys.replay_backgrounds[n], play.background, sizeof play.background);
  vm_host().SaveSystemData();
}

int ScenarioVM::OpVideoStart(uint8_t op, int mode) {
  const int n = ReadU8();
  if (mode != STEP_MODE_RUN) return op;
  RecordReplayScene(n);
  const int depth = Play().call_depth;
  if (op == kOpVideoStartAnime && replay_flag_ == 0 && depth >= 1 && depth <= GOSUB_STACK_DEPTH)
    ReturnFromCall();
  return op;
}

int ScenarioVM::OpVideoEnd(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN || replay_flag_ != 1) return op;
  vm_host().SetScene(SCENE_MEMORY, false);
  return kStepHandOver | kNoTail;
}

int ScenarioVM::StartReplay(int i) {
  if (i < 0 || i >= kReplaySceneCount || System().scene_seen[i] != 1) return 0;
  VmHost& host = vm_host();
  const int32_t position = System().replay_positions[i];
  const int music = System().replay_music[i];
  host.ClearCurrentRecord();
  Play().position = position;
  std::memset(Play().background, 0, sizeof Play().background);
  Play().colour_background = 0;
  Play().layer_order_count = 0;
  Play().colour_mode_count = 0;
  for (int k = 0; k < kLayerCount; ++k) {
    Play().layer_order[k] = -1;
    Play().colour_mode_types[k] = -1;
  }
  Seek(position);
  if (music != 0)
    host.PlayBgm(music, 1, 1);
  else
    host.FadeBgm(3);
  host.FreeMessageHistory();
  SetReplayMode(1);
  host.SetScene(SCENE_GAME, true);
  host.SetSceneMode(kGameModeReplay);
  return 1;
}

// ---- Program.

int ScenarioVM::OpProgram(uint8_t op, int mode) {
  const int32_t action = static_cast<int32_t>(ReadU32());
  ReadU32();
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  switch (action) {
    case 3:
      // Scene 14 has no screen; going there would leave the program with
      // nothing to run, so it returns to the title instead.
      std::fprintf(stderr, "scenario: Program 3 returns to the title\n");
      [[fallthrough]];
    case 0:
      host.FadeBgm(3);
      host.ClearKey();
      host.SetScene(SCENE_TITLE, true);
      break;
    case 1:
      // The run under way goes on from the first instruction, instead of a
      // run inside this step: a scenario that restarts itself again and again
      // would otherwise nest runs without end.
      Restart();
      run_again_ = true;
      break;
    case 2: host.SetScene(SCENE_QUIT, false); break;
    default: break;
  }
  return op;
}

// ---- Rebuild after a load.

void ScenarioVM::RebuildScreenFromSave() {
  VmHost& host = vm_host();
  PlayState& play = Play();
  for (LayerRecord& layer : layers_) layer = LayerRecord{};
  host.DestroyLayerPictures();
  host.StopBlinkAnimations();
  host.StopMouthAnimations();

  if (play.colour_background) {
    // A colour fill records its colour in the first bytes of layer 0's name.
    const auto* rgb = reinterpret_cast<const uint8_t*>(play.layer_names[0]);
    host.FillBackground(rgb[0], rgb[1], rgb[2]);
  } else if (play.background[0] != 0) {
    char name[kPathNameSize];
    script_text::CopyToField(name, play.background, sizeof play.background);
    if (!host.LoadBackground(name)) return;
  }
  host.DrawBackground();

  const int count = play.layer_order_count;
  for (int k = 0; k < kLayerCount; ++k) {
    host.ApplyBlendMode(play.colour_mode_types[k], play.colour_mode_red[k], play.colour_mode_green[k],
                        play.colour_mode_blue[k]);
    if (k >= count) continue;
    const int l = play.layer_order[k];
    if (l < 0 || l >= kLayerCount) continue;
    layers_[l].x = play.layer_x[l];
    layers_[l].y = play.layer_y[l];
    script_text::CopyToField(layers_[l].name, play.layer_names[l], kLayerNameSize);
    host.PlaceLayer(l, play.layer_x[l], play.layer_y[l], layers_[l].name);
  }
  const uint32_t text_mode = System().text_mode;
  if (text_mode < kTextModeCount) host.SetTextWindowMode(static_cast<int>(text_mode));
  host.DrawGameHud();
}

void ScenarioVM::RebuildScreen() {
  RebuildScreenFromSave();
  vm_host().PlayRebuildTransition();
}

// ---- Event areas.

int ScenarioVM::OpEvent(uint8_t op, int mode) {
  if (op == kOpEventInit) {
    if (mode == STEP_MODE_RUN) event_area_count_ = 0;
    return op;
  }
  EventArea area;
  area.x = static_cast<int32_t>(ReadU32());
  area.y = static_cast<int32_t>(ReadU32());
  area.width = static_cast<int32_t>(ReadU32());
  area.height = static_cast<int32_t>(ReadU32());
  area.hit_index = static_cast<int32_t>(ReadU32());
  area.extra = static_cast<int32_t>(ReadU32());
  if (mode == STEP_MODE_RUN && event_area_count_ < kEventAreaLimit) event_areas_[event_area_count_++] = area;
  return op;
}

void ScenarioVM::RestoreEventAreas() {
  VmHost& host = vm_host();
  host.DisableHitAreas();
  for (int i = 0; i < event_area_count_; ++i) {
    const EventArea& a = event_areas_[i];
    host.SetHitArea(a.hit_index, a.x, a.y, a.width, a.height);
  }
}

// ---- The alias log.

void ScenarioVM::WriteAliasLog() {
  // The compile log's file, pointed at the alias list from here on.
  TextLogFile& log = compiler_.CompileLog();
  log.SetPath("alias_name.log");
  log.AppendNewlines(1);
  log.AppendLine(u8"*** alias できる文字列リスト ***"_sj, 1);
  log.AppendNewlines(2);
  for (int i = 0; i < alias_count_; ++i) log.AppendLine(aliases_[i].name, 1);
}
