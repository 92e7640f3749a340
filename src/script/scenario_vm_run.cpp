// scenario_vm_run.cpp: the interpreter's frame: loading the compiled scenario,
// the step-and-run loop, seeking, restarting, the operand shapes of every
// opcode and the running-scenario window's source lines.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/little_endian.h"
#include "base/memory_stream.h"
#include "base/scene_index.h"
#include "platform/files.h"
#include "platform/sj_literal.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"

namespace {

// ShowDebugLines adds the row number to this id, so row k of the window is item 1211 + k and the
// window's items must be numbered without gaps.
constexpr int kFirstDebugLineId = 1211;
// LoadScenario returns 0 for this type even when the compile succeeds; load_outcome_ tells the two
// apart.
constexpr int kCompileOnly = 2;
constexpr int kCompileAndPlay = 3;

// Operand shapes, one letter per operand as the reader steps over it:
// b byte, w 16 bits, d 32 bits, t text index, l label, v value or flag (a tag,
// then 16 bits for '>' and '?' and 32 bits for any other tag), r flag
// reference (a tag, then 32 bits for a literal and 16 bits for any other tag,
// as ReadDestFlag reads it), f tag and 16 bits, s string reference ('D' and 16
// bits, else a tag and 32 bits), S a count byte and that many text indexes.
struct ShapeRow {
  // Both ends of the range are included, so a row for one opcode names it twice.
  uint8_t first;
  uint8_t last;
  const char* shape;
};
// An opcode with no operands needs no row, because ShapeFor answers "" for it. A row must agree
// with what a handler of the same opcode reads, and a range relies on its opcodes being numbered
// next to each other.
constexpr ShapeRow kShapes[] = {
    {kOpVideoStart, kOpVideoStartAnime, "b"},
    {kOpGoto, kOpGosub, "l"},
    {kOpSaveStatus, kOpSaveStatus, "tt"},
    {kOpFlagAdd, kOpFlagSet, "rd"},
    {kOpStringSet, kOpStringSet, "wt"},
    {kOpS2SSet, kOpS2SConnect, "ww"},
    {kOpS2TextConnect, kOpS2TextConnect, "wt"},
    {kOpFlagRand, kOpFlagRand, "rdd"},
    {kOpFlagCg, kOpFlagCg, "r"},
    {kOpFlagCheck, kOpFlagCheckGosubLast, "fdl"},
    {kOpF2FAdd, kOpF2FSet, "rr"},
    {kOpF2FRand, kOpF2FRand, "rdr"},
    {kOpF2FCheck, kOpF2FCheckLast, "rrl"},
    {kOpAlias, kOpAlias, "tt"},
    {kOpCgFull, kOpCgFull, "t"},
    {kOpCgMid, kOpCgMid, "bdt"},
    {kOpCgMidAuto, kOpCgMidAuto, "bt"},
    {kOpCgMidMove, kOpCgMidMove, "bd"},
    {kOpCgMidXY, kOpCgMidXY, "bdd"},
    {kOpCgMidClear, kOpEffect, "b"},
    {kOpCModeFlash, kOpCModeFlash, "ddddddd"},
    {kOpEffectFlash, kOpEffectFlash, "w"},
    {kOpEffectShake, kOpEffectShake, "wwww"},
    {kOpEffectPattern, kOpEffectPattern, "t"},
    {kOpEffectScroll, kOpEffectScroll, "bt"},
    {kOpEffectEnv, kOpEffectEnv, "b"},
    {kOpColorFill, kOpColorFill, "bbbww"},
    {kOpColorMode, kOpColorMode, "dbbb"},
    {kOpEffectEnvLoadAlpha, kOpEffectEnvLoadAlpha, "t"},
    {kOpMusicPlay, kOpMusicPlay, "b"},
    {kOpMusicStopFade, kOpMusicStopFade, "w"},
    {kOpSoundEffectPlay, kOpSoundEffectPlayLoop, "t"},
    {kOpSoundEffectPlayLoopABCD, kOpSoundEffectPlayLoopABCD, "wt"},
    {kOpSoundEffectPlayLoopStopABCD, kOpSoundEffectPlayLoopStopABCD, "w"},
    {kOpSoundEffectPitch, kOpSoundEffectPitchDefault, "d"},
    {kOpSleep, kOpSleep, "v"},
    {kOpFontSize, kOpFontSize, "b"},
    {kOpFontChange, kOpFontSetName, "t"},
    {kOpPlayCutMovie, kOpPlayCutMovieLoop, "wwwwwt"},
    {kOpPlayMovieRateSet, kOpPlayMovieRateSet, "wd"},
    {kOpPlayMoviePause, kOpPlayMoviePause, "w"},
    {kOpAntiAliasSet, kOpMessageWindowSet, "b"},
    {kOpSetMepachiTime, kOpSetMepachiTime, "ddd"},
    {kOpEventSet, kOpEventSet, "dddddd"},
    {kOpTimeGetTime, kOpGetSEPPlayNow, "r"},
    {kOpLayerAuto, kOpLayerAuto, "bt"},
    {kOpLayerAt, kOpLayerAt, "bddt"},
    {kOpTextInit, kOpTextInit, "dd"},
    {kOpTextOutSet, kOpTextOutSet, "dddd"},
    {kOpTextOut, kOpTextOut, "dddds"},
    {kOpTextOutDefault, kOpTextOutDefault, "t"},
    {kOpTextDraw, kOpTextDraw, "dddd"},
    {kOpTextDrawFlag, kOpTextDrawFlag, "rrdd"},
    {kOpCgLoad, kOpCgLoad, "dt"},
    {kOpCgUnLoad, kOpCgUnLoad, "d"},
    {kOpCgInitRect, kOpCgInitRect, "vvvv"},
    {kOpCgDraw, kOpCgDraw, "b"},
    {kOpCgShow, kOpCgShow, "vvvv"},
    {kOpCgDrawKey, kOpCgDrawColorDodge, "dvvvvvv"},
    {kOpCgDrawBlendPattern, kOpCgDrawBlendPattern, "dvvvvvvvv"},
    {kOpSaveGetDate, kOpSaveGetMemo, "wd"},
    {kOpConfigGetEffect, kOpSkipGet, "r"},
    {kOpSelectPlain, kOpSelectPlain, "S"},
    {kOpSelect, kOpSelect, "S"},
    {kOpCase, kOpCase, "b"},
    {kOpMessageVoiceSpeaker, kOpMessageVoiceSpeaker, "tttd"},
    {kOpMessageSpeaker, kOpMessageVoice, "ttd"},
    {kOpMessage, kOpMessage, "td"},
    {kOpProgram, kOpProgram, "dd"},
};

// The first row that covers the opcode wins. An unknown byte gets the empty shape, so skipping it
// moves the cursor past that one byte only.
const char* ShapeFor(uint8_t op) {
  for (const ShapeRow& row : kShapes)
    if (op >= row.first && op <= row.last) return row.shape;
  return "";
}

}  // namespace

// HandlerFor writes these rows into its table from top to bottom, so where two ranges overlap the
// later row wins. One handler may serve several rows and tells its instructions apart by the
// opcode it is passed.
const ScenarioVM::HandlerRow ScenarioVM::kHandlerRows[] = {
    {kOpEndOfCode, kOpEndOfCode, &ScenarioVM::OpEndOfCode},
    {kOpVideoStart, kOpVideoStartAnime, &ScenarioVM::OpVideoStart},
    {kOpVideoEnd, kOpVideoEnd, &ScenarioVM::OpVideoEnd},
    {kOpGoto, kOpGosub, &ScenarioVM::OpJump},
    {kOpReturn, kOpReturn, &ScenarioVM::OpReturn},
    {kOpSkipStop, kOpSkipStop, &ScenarioVM::OpSkipStop},
    {kOpSaveStatus, kOpAutoSave, &ScenarioVM::OpSaveStatus},
    {kOpFlagAdd, kOpFlagSet, &ScenarioVM::OpFlagArith},
    {kOpStringSet, kOpS2TextConnect, &ScenarioVM::OpString},
    {kOpFlagRand, kOpFlagRand, &ScenarioVM::OpFlagRand},
    {kOpFlagCg, kOpFlagCg, &ScenarioVM::OpFlagCg},
    {kOpFlagCheck, kOpFlagCheckGosubLast, &ScenarioVM::OpFlagCheck},
    {kOpF2FAdd, kOpF2FSet, &ScenarioVM::OpF2FArith},
    {kOpF2FRand, kOpF2FRand, &ScenarioVM::OpF2FRand},
    {kOpF2FCheck, kOpF2FCheckLast, &ScenarioVM::OpF2FCheck},
    {kOpAlias, kOpAlias, &ScenarioVM::OpAlias},
    {kOpCgFull, kOpCgFullClear, &ScenarioVM::OpCgFull},
    {kOpCgMid, kOpCgMidAuto, &ScenarioVM::OpCgMid},
    {kOpCgMidMove, kOpCgMidXY, &ScenarioVM::OpCgMidMove},
    {kOpCgMidClear, kOpCgMidClear, &ScenarioVM::OpCgMidClear},
    {kOpEffect, kOpEffect, &ScenarioVM::OpEffect},
    {kOpCModeFlash, kOpEffectShake, &ScenarioVM::OpEffectParams},
    {kOpEffectPattern, kOpEffectPattern, &ScenarioVM::OpEffectPattern},
    {kOpEffectEnv, kOpEffectEnvStopNoCreate, &ScenarioVM::OpWeather},
    {kOpColorFill, kOpColorFill, &ScenarioVM::OpColorFill},
    {kOpColorMode, kOpColorMode, &ScenarioVM::OpColorMode},
    {kOpEffectEnvLoadAlpha, kOpEffectEnvLoadAlpha, &ScenarioVM::OpWeather},
    {kOpMusicPlay, kOpMusicStopFade, &ScenarioVM::OpMusic},
    {kOpSoundEffectPlay, kOpSoundEffectPlayLoopStop, &ScenarioVM::OpSoundEffect},
    {kOpSoundEffectPlayLoopABCD, kOpSoundEffectPlayLoopStopABCDALL, &ScenarioVM::OpAmbient},
    {kOpSleep, kOpSleep, &ScenarioVM::OpSleep},
    {kOpAnimeFullOn, kOpAnimeKutiOff, &ScenarioVM::OpFaceSwitch},
    {kOpFontSize, kOpFontReset, &ScenarioVM::OpFont},
    {kOpPlayCutMovie, kOpPlayCutMovieLoop, &ScenarioVM::OpMovie},
    {kOpPlayMovieRateSet, kOpReleaseMovie, &ScenarioVM::OpMovieControl},
    {kOpAntiAliasSet, kOpAntiAliasSet, &ScenarioVM::OpAntiAliasSet},
    {kOpMessageWindowSet, kOpMessageWindowSet, &ScenarioVM::OpMessageWindowSet},
    {kOpSetMepachiTime, kOpSetMepachiTime, &ScenarioVM::OpSetMepachiTime},
    {kOpEventInit, kOpEventSet, &ScenarioVM::OpEvent},
    {kOpTimeGetTime, kOpGetSEPPlayNow, &ScenarioVM::OpQuery},
    {kOpLayerAuto, kOpLayerAt, &ScenarioVM::OpCgMid},
    {kOpTextInit, kOpTextInit, &ScenarioVM::OpTextInit},
    {kOpTextOutSet, kOpTextOutSet, &ScenarioVM::OpTextOutSet},
    {kOpTextOut, kOpTextOutDefault, &ScenarioVM::OpTextOut},
    {kOpTextDraw, kOpTextDrawFlag, &ScenarioVM::OpTextDraw},
    {kOpCgLoad, kOpCgUnLoad, &ScenarioVM::OpCgSlot},
    {kOpCgDrawInit, kOpCgDrawInit, &ScenarioVM::OpCgDrawInit},
    {kOpCgInitRect, kOpCgInitRect, &ScenarioVM::OpCgRect},
    {kOpCgDraw, kOpCgDraw, &ScenarioVM::OpEffect},
    {kOpCgShow, kOpCgShow, &ScenarioVM::OpCgRect},
    {kOpCgDrawKey, kOpCgDrawBlendPattern, &ScenarioVM::OpCgBlit},
    {kOpSaveGetDate, kOpSaveGetMemo, &ScenarioVM::OpSaveGet},
    {kOpConfigGetEffect, kOpSkipGet, &ScenarioVM::OpQuery},
    {kOpMemoryLoad, kOpMemoryLoad, &ScenarioVM::OpMemoryLoad},
    {kOpSelectPlain, kOpSelectPlain, &ScenarioVM::OpSelect},
    {kOpMapLoad, kOpTavrinLoad, &ScenarioVM::OpHandOver},
    {kOpEventStart, kOpEventStart, &ScenarioVM::OpEventStart},
    {kOpKeyWaitMovie, kOpKeyWait, &ScenarioVM::OpKeyWait},
    {kOpSelect, kOpSelect, &ScenarioVM::OpSelect},
    {kOpCase, kOpCase, &ScenarioVM::OpCase},
    {kOpMessageVoiceSpeaker, kOpMessage, &ScenarioVM::OpMessageLine},
    {kOpProgram, kOpProgram, &ScenarioVM::OpProgram},
};

// The table is built on the first call and kept. It has an entry for each value a byte can have,
// so the lookup needs no range check.
ScenarioVM::Handler ScenarioVM::HandlerFor(uint8_t op) {
  static const auto table = [] {
    struct Table {
      Handler h[256];
    } t;
    // Filled before the rows are applied, so that an opcode no row covers still has a handler to
    // call.
    for (Handler& h : t.h) h = &ScenarioVM::SkipOperands;
    // The inner counter is an int on purpose: a uint8_t would wrap from 255 to 0, and a row ending
    // at 255 would loop forever.
    for (const HandlerRow& row : kHandlerRows)
      for (int op = row.first; op <= row.last; ++op) t.h[op] = row.handler;
    return t;
  }();
  return table.h[op];
}

// Bytes without a handler, and the instructions that change nothing
// (EffectScroll, the two pitch instructions, DrawMessageWindow), only step
// over their operands.
int ScenarioVM::SkipOperands(uint8_t op, int) {
  // The opcode goes back to Run like that of any handled instruction, so its number still takes
  // part in Run's stop conditions.
  SkipShape(ShapeFor(op));
  return op;
}

// Takes 3 bytes for a flag operand (tag and 16 bits) and 5 for any other. The value is dropped and
// no flag is looked up.
void ScenarioVM::SkipValue() {
  const uint8_t tag = ReadU8();
  if (tag == OPERAND_TAG_LOCAL_FLAG || tag == OPERAND_TAG_GLOBAL_FLAG)
    ReadU16();
  else
    ReadU32();
}

// Only the read cursor moves. The shape "bdt", for example, steps over 1 + 4 + 4 = 9 bytes. A
// wrong letter would leave the cursor inside an operand, and the next step would take that byte
// for an opcode.
void ScenarioVM::SkipShape(const char* shape) {
  for (const char* p = shape; *p; ++p) {
    switch (*p) {
      case 'b': ReadU8(); break;
      case 'w': ReadU16(); break;
      case 'v': SkipValue(); break;
      case 'f':
        ReadU8();
        ReadU16();
        break;
      case 'r':
        if (ReadU8() == OPERAND_TAG_LITERAL)
          ReadU32();
        else
          ReadU16();
        break;
      case 's':
        if (ReadU8() == OPERAND_TAG_STRING_FLAG)
          ReadU16();
        else
          ReadU32();
        break;
      case 'S':
        // The count byte is read once, as the loop starts: a count of 3 takes 1 + 3 * 4 = 13
        // bytes, and a count of 0 just the one.
        for (int n = ReadU8(); n > 0; --n) ReadU32();
        break;
      default: ReadU32(); break;  // d, t, l
    }
  }
}

// ---- Loading.

int ScenarioVM::LoadPayload(const uint8_t* data, int length) {
  // The old code goes before the new data is checked, so a refused payload does not leave the
  // previous scenario in place.
  code_.Free();
  code_.ClearError();
  // While the end is 0, AtEnd holds at every position, so a step after a failed load runs nothing.
  code_end_ = 0;
  if (!data || length <= 0) return 0;
  code_.Alloc(length);
  // A length that differs from the one asked for means the buffer was not obtained; copying into
  // it would write out of bounds.
  if (code_.Length() != length) return 0;
  std::memcpy(code_.Data(), data, static_cast<size_t>(length));
  if (!LoadTables()) {
    code_.Free();
    return 0;
  }
  // The payload's first four bytes hold the offset just past the last instruction. Instructions
  // lie from kPayloadHeaderBytes up to that offset, which is the range AtEnd and Seek test
  // against.
  code_end_ = LoadI32Le(code_.Data());
  // The cursor is left at the end, not at the first instruction, so loading alone starts nothing:
  // Restart or Seek must set a position before Run.
  code_.Seek(static_cast<uint32_t>(code_end_));
  return 1;
}

// Returns 1 only when a scenario is ready to play. Type 2 compiles and stops; type 3 compiles
// first, then loads the .dat, and without a source it falls back to the .dat already there. Other
// types load the .dat without compiling, even if a source is present. Types 1, 5 and 6 also turn
// on the debug lines. A 0 does not always mean an error, so callers need load_outcome_ as well.
int ScenarioVM::LoadScenario(const char* name, int type) {
  load_outcome_ = LoadOutcome::kOk;
  // The define compile ran first and cleared the log; its lines stay.
  if (!compiler_.CompileLogOpened()) platform::DeleteFile("compile.log");
  if (!name) return 0;
  const std::string folder = Host()->ProgramFolder();
  // The name is appended directly, so the folder string must end with its own separator.
  const std::string source_path = folder + name + ".txt";
  const std::string compiled_path = folder + name + ".dat";

  if (SourceTokenizer().Load(source_path.c_str()) == kStreamOk) {
    if (type == kCompileOnly) {
      if (!Compile()) load_outcome_ = LoadOutcome::kCompileFailed;
      code_.Free();
      return 0;
    }
    if (type == kCompileAndPlay) {
      if (!Compile()) {
        load_outcome_ = LoadOutcome::kCompileFailed;
        return 0;
      }
      // The compiler's buffer is not what gets played: the code is read back from the .dat below,
      // on the same path as an ordinary start.
      code_.Free();
    }
  } else if (type == kCompileOnly) {
    load_outcome_ = LoadOutcome::kSourceMissing;
    return 0;
  }

  if (!platform::FileExists(compiled_path.c_str())) {
    load_outcome_ = LoadOutcome::kCompiledMissing;
    return 0;
  }
  // Set ahead of the checks, so each early return down to LoadPayload reports a damaged file
  // without setting it again.
  load_outcome_ = LoadOutcome::kCompiledDamaged;
  MemoryStream file;
  if (file.LoadFromFile(compiled_path.c_str(), 0) != kStreamOk || file.Length() <= 0) return 0;
  MemoryStream payload;
  if (scrambler_.DecodeStream(&file, &payload) != kStreamOk || !payload.Data()) return 0;
  if (!LoadPayload(payload.Data(), payload.Length())) return 0;
  load_outcome_ = LoadOutcome::kOk;

  // The compiler's tests load without a host: there is nothing to draw with.
  if (vm_host_ && !CreatePictureState()) return 0;
  debug_mode_ = (type == 1 || type == 5 || type == 6) ? 1 : 0;
  // Nothing is returned from here: a missing map or source leaves the debug window without lines
  // but does not stop the load.
  if (debug_mode_) LoadDebugFiles(folder + "modebug.bin", source_path);
  return 1;
}

void ScenarioVM::LoadDebugFiles(const std::string& map_path, const std::string& source_path) {
  line_map_table_.clear();
  MemoryStream map;
  if (platform::FileExists(map_path.c_str()) &&
      map.LoadFromFile(map_path.c_str(), 0) == kStreamOk && map.Data()) {
    // Each entry is 8 bytes, a code offset and then a source line number, both little-endian. An
    // incomplete entry at the end is ignored: 20 bytes give 2 entries.
    const int count = std::min(map.Length() / 8, kLineMapLimit);
    for (int i = 0; i < count; ++i) {
      const int32_t offset = LoadI32Le(map.Data() + i * 8);
      // An entry at position 0 ends the search for a line.
      if (offset == 0) break;
      line_map_table_.emplace(offset, LoadI32Le(map.Data() + i * 8 + 4));
    }
  }

  // Blank lines are kept, so entry i is always the line numbered i + 1.
  source_lines_.clear();
  MemoryStream text;
  if (text.LoadFromFile(source_path.c_str(), 0) != kStreamOk || !text.Data()) return;
  const char* p = reinterpret_cast<const char*>(text.Data());
  const char* end = p + text.Length();
  while (p < end) {
    // A last line without a line feed runs to the end of the text, and a line feed at the very end
    // adds no empty line after it.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* line_end = lf ? lf : end;
    const int number = static_cast<int>(source_lines_.size()) + 1;
    // The message comes with the line that fills the last place, and that line is still stored;
    // the line after it ends the loop. The flag is not cleared here, so a later load does not show
    // the message again.
    if (number >= kSourceLineLimit && !source_limit_shown_) {
      source_limit_shown_ = true;
      vm_host().ShowMessageBox(
          u8"デバッグ用のシナリオを保持する領域の限界を超えました。\r\nプログラマに連絡ください。"_sj,
          "SYSTEM");
    }
    if (number > kSourceLineLimit) break;
    source_lines_.push_back(std::to_string(number) + " " + std::string(p, line_end));
    p = lf ? lf + 1 : end;
  }
}

// Empties the tables and the pictures but leaves code_ and the cursor alone. The layers and the
// background are destroyed through the host before the picture object itself is released.
void ScenarioVM::ReleaseTables() {
  texts_.Clear();
  labels_.clear();
  first_label_.clear();
  compiler_.ForgetJumpRefs();
  source_lines_.clear();
  line_map_table_.clear();
  text_layout_.Release();
  VmHost& host = vm_host();
  picture_.DestroyLayers(host);
  picture_.DestroyBackground(host);
  picture_.Release();
}

// ---- Stepping.

bool ScenarioVM::AtEnd() const {
  // Valid positions run from kPayloadHeaderBytes up to, but not including, code_end_. A missing
  // buffer counts as the end too, so Step never reads an opcode without code.
  const int pos = code_.Tell();
  return code_.Data() == nullptr || pos < kPayloadHeaderBytes || pos >= code_end_;
}

void ScenarioVM::NoteEndOfCode() {
  // end_reached_ is cleared for every run, while end_reported_ keeps the message from being
  // printed each time a finished scenario is stepped again.
  end_reached_ = true;
  if (!end_reported_) {
    end_reported_ = true;
    std::fprintf(stderr, "scenario: the end of the code was reached at offset %d\n", code_.Tell());
  }
}

// The result is 1 even for an offset that was refused, so a caller learns of it only when the next
// step finds the end.
int ScenarioVM::Seek(int32_t offset) {
  // Offsets from saves and labels are trusted only inside the code; any
  // other one ends the run at the next step.
  if (offset < kPayloadHeaderBytes || offset >= code_end_) offset = code_end_;
  code_.Seek(static_cast<uint32_t>(offset));
  // A read error left from before the jump would otherwise be blamed on the next instruction, and
  // Step would end the run.
  code_.ClearError();
  return 1;
}

void ScenarioVM::JumpTo(int32_t target) { Seek(target); }

// Runs one instruction and returns its handler's code, cut to a byte. In every mode the handler
// must read all of its operands, because the next step takes its opcode from wherever the cursor
// was left.
uint8_t ScenarioVM::Step(int mode) {
  VmHost& host = vm_host();
  PlayState& play = Play();
  play.resume_flag = 0;
  // Taken before the opcode is read, so the position names the start of this instruction and
  // seeking to it runs the instruction again from its opcode.
  play.position = code_.Tell();
  host.HideCursor();
  if (AtEnd()) {
    NoteEndOfCode();
    return 1;
  }
  const uint8_t op = ReadU8();
  // The line map is keyed by the position after the opcode byte: an instruction at offset 100 is
  // looked up as 101.
  if (debug_mode_) ShowDebugLines(code_.Tell());
  int code = (this->*HandlerFor(op))(op, mode);
  if (code_.Failed()) {
    // An operand ran off the payload: nothing valid can follow.
    code_.ClearError();
    // With the cursor at the end, a further step stops at AtEnd instead of reading operand bytes
    // as instructions.
    Seek(code_end_);
    NoteEndOfCode();
  }
  // The flag has to lie above the low byte, since handlers return opcodes there; the mask below
  // then removes it from the result.
  if (!(code & kNoTail)) StepTail(op);
  return static_cast<uint8_t>(code & 0xFF);
}

// The order matters: the message is handled and the input refreshed before the key test, so a key
// pressed during this instruction already ends skip mode. A handler that returns kNoTail also
// leaves last_opcode_ as it was.
void ScenarioVM::StepTail(uint8_t op) {
  VmHost& host = vm_host();
  last_opcode_ = op;
  host.PumpOneMessage();
  host.UpdateInput();
  if (host.HasKey() && host.GetSceneMode() == GAME_MODE_SKIP) host.SetSceneMode(GAME_MODE_READ);
}

// Steps until an instruction gives up control: a sleep, a hand-over, the end of the code, a
// closing window or the step limit. The cursor stays where it stopped, so the next call carries on
// from there. The result is 1 in all these cases.
int ScenarioVM::Run(int mode) {
  end_reached_ = false;
  run_again_ = false;
  int64_t steps = 0;
  for (;;) {
    const uint8_t code = Step(mode);
    // A negative limit means none. The test comes after the step, so limits of 0 and 1 both let
    // one instruction run. Steps made before a restart count as well.
    if (step_limit_ >= 0 && ++steps >= step_limit_) break;
    // Before the restart of Program 1, so a scenario that restarts itself
    // still ends when the window closes.
    if (vm_host().CurrentScene() == SCENE_QUIT) break;
    // The end flag is cleared along with the request, or the restarted program would stop after
    // its first step.
    if (code == 255 && run_again_) {
      run_again_ = false;
      end_reached_ = false;
      continue;
    }
    if (end_reached_ || code == kOpSleep || code >= kOpFirstHandOver) break;
  }
  return 1;
}

// Steps from the current position in seek mode until an instruction answers 222. The result is 1
// whether or not that happened; a search that ran out of code leaves end_reached_ set.
int ScenarioVM::SeekCase(int n) {
  seek_target_ = n;
  end_reached_ = false;
  int64_t steps = 0;
  for (;;) {
    if (Step(STEP_MODE_SEEK_CASE) == 222) break;
    if (end_reached_ || vm_host().CurrentScene() == SCENE_QUIT) break;
    if (step_limit_ >= 0 && ++steps >= step_limit_) break;
  }
  return 1;
}

int ScenarioVM::OpEndOfCode(uint8_t, int) {
  NoteEndOfCode();
  return 1;
}

// Goes back to the first instruction. The first ten layers get a starting place and the others
// keep the cleared record. The play state's draw order is not reset here.
int ScenarioVM::Restart() {
  static constexpr int32_t kDefaultX[10] = {200, 400, 600, 200, 400, 200, 400, 600, 200, 400};
  // Has to come before the loop, as it would wipe the places set there.
  ClearLayerRecords();
  for (int l = 0; l < 10; ++l) {
    picture_.layer(l).x = kDefaultX[l];
    picture_.layer(l).y = 300;
  }
  picture_.DestroyLayers(vm_host());
  Seek(kPayloadHeaderBytes);
  return 1;
}

// Bit 0 of a mark means the text was shown before; the other bits are left alone. A first showing
// sets unread_flag_ to 1 and the mark, a second finds the mark and sets the flag to 0. With
// skip_unread on, new text gives 0 as well. A serial outside the table changes nothing, so the
// flag keeps its last value.
int ScenarioVM::MarkTextRead(int32_t serial) {
  if (serial < 0 || serial >= kReadMarkCount) return serial;
  uint8_t& mark = System().read_marks[serial];
  if (mark & 1) {
    unread_flag_ = 0;
  } else {
    unread_flag_ = System().skip_unread == 0 ? 1 : 0;
    mark |= 1;
  }
  return serial;
}

void ScenarioVM::ShowDebugLines(int32_t after_opcode) {
  VmHost& host = vm_host();
  if (!host.SceneWindowOpen()) return;
  const auto it = line_map_table_.find(after_opcode);
  if (it == line_map_table_.end()) return;
  const int64_t first = static_cast<int64_t>(it->second) - 11;
  for (int k = 0; k < kDebugLineCount; ++k) {
    const int64_t i = first + k;
    if (i < 0 || i >= kSourceLineLimit) continue;
    const char* text =
        i < static_cast<int64_t>(source_lines_.size()) ? source_lines_[i].c_str() : " ";
    host.SetSceneWindowLine(kFirstDebugLineId + k, text);
  }
}
