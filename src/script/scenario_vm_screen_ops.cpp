// scenario_vm_screen_ops.cpp: the instructions that end a run or hand over to
// the game screen's modes (waits, message lines, choices, hand-overs), and the
// music, sound, face-switch, weather and save-status instructions, all
// through the host.
#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"
#include "sound/sound_constants.h"

namespace {

// Runs instructions that wait, show messages or choices, or change sound, faces, weather and save
// text, each as one handler called with the opcode and the step mode. A handler takes its operands
// from the script in their stored order, then acts through the host, and where a later step or a
// load needs the result it also writes the play state, system data or save record. Handlers that
// test the mode act only in STEP_MODE_RUN but still get past their operands, so a seek stays
// aligned with the next instruction. The return value is the opcode, except where step flags tell
// the caller of a hand-over or a found case.
constexpr int kAreaSelectFlag = 0;
constexpr int kChoiceLimit = 6;

// Channels count from 1 and their handles lie 0x10000 apart: k = 1 gives CHANNEL_SE_FIRST itself,
// k = 3 gives it plus 0x20000. A k below 1 would wrap in the unsigned arithmetic, so callers check
// the range first.
uint32_t AmbientHandle(int k) { return CHANNEL_SE_FIRST + static_cast<uint32_t>(k - 1) * 0x10000u; }

}  // namespace

int ScenarioVM::OpSleep(uint8_t op, int mode) {
  const int32_t ms = ReadValue();
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  if (Skipping()) {
    // While skipping, the scripted length is replaced by a deadline of 1 and no script wait is
    // set.
    host.SetWaitDeadline(1);
  } else {
    host.SetScriptWait(1);
    host.SetWaitDeadline(static_cast<uint16_t>(ms));
  }
  return op;
}

int ScenarioVM::OpSkipStop(uint8_t op, int) {
  vm_host().SetSceneMode(GAME_MODE_READ);
  return op;
}

// Acts while seeking too; the step then returns at once.
int ScenarioVM::OpHandOver(uint8_t op, int) {
  Play().resume_flag = 1;
  vm_host().SetSceneMode(op == kOpMapLoad ? GAME_MODE_MAP : GAME_MODE_PART_MENU);
  return kStepHandOver | kNoTail;
}

int ScenarioVM::OpEventStart(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return op;
  // Cleared to -1 before the mode changes, so a value left by an earlier selection does not
  // survive into this one.
  Play().local_flags[kAreaSelectFlag] = -1;
  vm_host().SetSceneMode(GAME_MODE_AREA_SELECT);
  return op;
}

// There is no mode test here, so the scene mode changes while seeking as well.
int ScenarioVM::OpKeyWait(uint8_t op, int) {
  vm_host().SetSceneMode(op == kOpKeyWaitMovie ? GAME_MODE_MOVIE : GAME_MODE_CLICK_WAIT);
  return op;
}

int ScenarioVM::OpSaveStatus(uint8_t op, int mode) {
  if (op == kOpAutoSave) {
    if (mode == STEP_MODE_RUN) vm_host().SaveToSlot(0);
    return op;
  }
  // Both text numbers are read before the mode test; the texts themselves are looked up only when
  // running. CopyToField then cuts each at a character boundary and zero-fills the rest of its
  // field.
  const int title = static_cast<int>(ReadU32());
  const int memo = static_cast<int>(ReadU32());
  if (mode != STEP_MODE_RUN) return op;
  SaveRecord& record = vm_host().CurrentRecord();
  script_text::CopyToField(record.title, Text(title));
  script_text::CopyToField(record.memo, Text(memo));
  return op;
}

int ScenarioVM::OpMusic(uint8_t op, int mode) {
  // The operand's width depends on the opcode: one byte for a track, two for a fade, none for a
  // plain stop.
  const int arg = op == kOpMusicPlay ? ReadU8() : op == kOpMusicStopFade ? ReadU16() : 0;
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  if (op == kOpMusicPlay) {
    host.PlayBgm(arg, 1, 1);
    host.SetSoundLabel(0, std::to_string(arg).c_str());
  } else {
    // The fade operand is divided by 1000 and kept at 1 or more: 2500 gives 2, while 400 divides
    // to 0 and is raised to 1.
    if (op == kOpMusicStop)
      host.StopBgm(1);
    else
      host.FadeBgm(std::max(arg / 1000, 1));
    host.SetSoundLabel(0, " ");
  }
  return op;
}

int ScenarioVM::OpSoundEffect(uint8_t op, int mode) {
  const char* sound = op == kOpSoundEffectPlayLoopStop ? "" : Text(static_cast<int>(ReadU32()));
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  PlayState& play = Play();
  if (op == kOpSoundEffectPlay) {
    // A one-shot effect is dropped while skipping; the loop below starts regardless, since it has
    // to be sounding when skipping ends.
    if (!Skipping()) host.PlayEffectSound(ResolveTextReference(sound), 0);
  } else if (op == kOpSoundEffectPlayLoop) {
    // Slot 0 of sound_names belongs to this loop, and slots 1 to kAmbientSoundCount to the ambient
    // channels.
    script_text::CopyToField(play.sound_names[0], ResolveTextReference(sound));
    host.PlayEffectSound(play.sound_names[0], 1);
  } else {
    play.sound_names[0][0] = 0;
    host.StopEffectB();
  }
  return op;
}

// The channel is tested before anything is stored, so a bad number changes
// nothing at all.
int ScenarioVM::OpAmbient(uint8_t op, int mode) {
  // Read as signed, so 0xFFFF becomes -1 and fails the range check below. The stop-all form has no
  // operand and leaves k at 0, which is why it must return before that check.
  const int k = op == kOpSoundEffectPlayLoopStopABCDALL ? 0 : static_cast<int16_t>(ReadU16());
  const char* sound = op == kOpSoundEffectPlayLoopABCD ? Text(static_cast<int>(ReadU32())) : "";
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  PlayState& play = Play();
  if (op == kOpSoundEffectPlayLoopStopABCDALL) {
    for (int c = 1; c <= kAmbientSoundCount; ++c) {
      play.sound_names[c][0] = 0;
      host.StopSe(AmbientHandle(c));
      host.SetSoundLabel(c, " ");
    }
    return op;
  }
  if (k < 1 || k > kAmbientSoundCount) {
    host.ShowMessageBox(op == kOpSoundEffectPlayLoopABCD
                            ? u8"環境音のパラメータが間違っています。"_sj
                            : u8"環境音の停止パラメータが間違っています。"_sj,
                        "SYSTEM");
    return op;
  }
  if (op == kOpSoundEffectPlayLoopABCD) {
    script_text::CopyToField(play.sound_names[k], ResolveTextReference(sound));
    host.PlaySe(play.sound_names[k], AmbientHandle(k));
    host.SetSoundLabel(k, play.sound_names[k]);
  } else {
    play.sound_names[k][0] = 0;
    host.StopSe(AmbientHandle(k));
    host.SetSoundLabel(k, " ");
  }
  return op;
}

// Acts while seeking too.
int ScenarioVM::OpFaceSwitch(uint8_t op, int) {
  const uint32_t on = (op % 2 == 1) ? 1 : 0;  // 121, 123, 125 switch on
  // Opcodes come in on/off pairs: up to 122 full face, 123 and 124 eyes, above that mouth. So 124
  // is even and switches the eyes off. The full-face setting goes to the play state, the other two
  // to the system data.
  if (op <= 122)
    Play().full_face_animation = static_cast<int32_t>(on);
  else if (op <= 124)
    System().eye_animation_on = on;
  else
    System().mouth_animation_on = on;
  return op;
}

// The play state keeps the weather so that a load can start it again.
int ScenarioVM::OpWeather(uint8_t op, int mode) {
  const int type = op == 83 ? ReadU8() : 0;
  const char* mask = op == 88 ? Text(static_cast<int>(ReadU32())) : nullptr;
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  switch (op) {
    case 83: host.StartWeather(type); break;
    case 84: host.StopWeather(); break;
    case 85: host.RequestWeatherStop(); break;
    // A mask returns early, leaving the recorded weather type as it was.
    default: host.LoadWeatherMask(mask); return op;
  }
  // Only opcode 83 reads a type, so 84 and 85 both record 0 here.
  Play().weather = type;
  return op;
}

int ScenarioVM::OpSetMepachiTime(uint8_t op, int mode) {
  int32_t t[3];
  for (int32_t& v : t) v = static_cast<int32_t>(ReadU32());
  if (mode == STEP_MODE_RUN) vm_host().SetMepachiTime(t[0], t[1], t[2]);
  return op;
}

// Text modes are 0 to 4; another number would reach the system data as a
// mode nothing can show, so it changes nothing.
int ScenarioVM::OpMessageWindowSet(uint8_t op, int mode) {
  const int m = ReadU8();
  if (mode != STEP_MODE_RUN || m >= kTextModeCount) return op;
  vm_host().SetTextWindowMode(m);
  System().text_mode = static_cast<uint32_t>(m);
  return op;
}

int ScenarioVM::OpMessageLine(uint8_t op, int mode) {
  PlayState& play = Play();
  // This and MarkTextRead below also take effect while seeking.
  play.message_position = play.position;
  const bool has_voice = op == kOpMessageVoiceSpeaker || op == kOpMessageVoice;
  const bool has_speaker = op == kOpMessageVoiceSpeaker || op == kOpMessageSpeaker;
  const char* voice = has_voice ? Text(static_cast<int>(ReadU32())) : nullptr;
  const char* speaker = has_speaker ? Text(static_cast<int>(ReadU32())) : nullptr;
  const char* message = Text(static_cast<int>(ReadU32()));
  MarkTextRead(static_cast<int32_t>(ReadU32()));
  if (mode != STEP_MODE_RUN) return op;

  VmHost& host = vm_host();
  host.StopMouthAnimations();
  // PushMessage gets a pointer to this string for lines with a speaker, so it has to run before
  // StartSpeakerAnimation uses the name.
  std::string face;
  host.PushMessage(voice, speaker, message, has_speaker ? &face : nullptr);
  host.BeginMessagePage();
  if (has_voice) {
    if (!Skipping()) host.PlayVoice(voice, 0);
  } else {
    host.StopVoice();
  }
  if (has_speaker) host.StartSpeakerAnimation(face.c_str());
  return op;
}

// The menu holds six answers; the answers past them are read and not shown.
int ScenarioVM::OpSelect(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  PlayState& play = Play();
  // The old position is saved before the next line clears it; swapping the two would lose it.
  play.message_position = play.position;
  play.position = 0;
  const int n = ReadU8();
  VmHost& host = vm_host();
  DrawSurface* screen = host.Screen();
  if (screen && WorkSurface()) screen->Blt(0, 0, WorkSurface(), nullptr);
  host.FinishMessagePage(screen);
  const int scene_mode = host.GetSceneMode();
  if (scene_mode == GAME_MODE_SKIP) host.DrawMenuButtons(screen, -1, 1, 0);
  if (scene_mode == GAME_MODE_AUTO) host.DrawMenuButtons(screen, -1, 0, 1);
  // With n = 8, shown is 6, yet the loop still reads all 8 text numbers so that reading ends after
  // the last answer.
  const int shown = std::min(n, kChoiceLimit);
  host.OpenChoiceMenu(shown);
  for (int i = 0; i < n; ++i) {
    const char* answer = Text(static_cast<int>(ReadU32()));
    if (i < shown) host.SetChoice(i, ResolveTextReference(answer));
  }
  host.PushMessage(nullptr, "", "", nullptr);
  return op;
}

int ScenarioVM::OpCase(uint8_t op, int mode) {
  const int k = ReadU8();
  // A match counts only during a case seek; in a normal run the label number is read and passed
  // over.
  if (mode == STEP_MODE_SEEK_CASE && k == seek_target_) return kStepCaseFound | kNoTail;
  return op;
}
