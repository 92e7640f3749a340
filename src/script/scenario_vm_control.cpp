// scenario_vm_control.cpp: jumps, subroutine calls, the replay markers and
// the replay start, Program, the event areas and the alias log.
#include <cstdio>
#include <cstring>

#include "base/scene_index.h"
#include "graphics/draw_surface.h"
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
  if (DrawSurface* work = WorkSurface()) work->Fill(0, nullptr);
  ClearBackground();
  Seek(position);
  if (music != 0)
    host.PlayBgm(music, 1, 1);
  else
    host.FadeBgm(3);
  host.FreeMessageHistory();
  SetReplayMode(1);
  host.SetScene(SCENE_GAME, true);
  host.SetSceneMode(GAME_MODE_REPLAY_STARTED);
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

// ---- Event areas.

int ScenarioVM::OpEvent(uint8_t op, int mode) {
  if (op == kOpEventInit) {
    if (mode == STEP_MODE_RUN) event_area_count_ = 0;
    return op;
  }
  EventArea area{};
  area.x = static_cast<int32_t>(ReadU32());
  area.y = static_cast<int32_t>(ReadU32());
  area.width = static_cast<int32_t>(ReadU32());
  area.height = static_cast<int32_t>(ReadU32());
  area.hit_index = static_cast<int32_t>(ReadU32());
  area.extra = static_cast<int32_t>(ReadU32());
  // An area past the table, or naming no hit area, could never be restored.
  if (mode != STEP_MODE_RUN) return op;
  if (event_area_count_ >= kEventAreaLimit || area.hit_index < 0 ||
      area.hit_index >= kHitAreaLimit) {
    std::fprintf(stderr, "scenario: EventSet refused (area %d, hit area %d)\n", event_area_count_,
                 area.hit_index);
    return op;
  }
  event_areas_[event_area_count_++] = area;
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
