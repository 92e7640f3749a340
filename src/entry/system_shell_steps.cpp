// system_shell_steps.cpp: each start-up and shut-down step on its owner.
#include "entry/system_shell_steps.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/display_mode.h"
#include "core/main_loop.h"
#include "core/scene.h"
#include "core/window_procedure.h"
#include "entry/engine_face_anime_host.h"
#include "entry/engine_vm_host.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/single_instance.h"
#include "platform/sj_literal.h"
#include "screens/game_frame.h"
#include "screens/screens_globals.h"
#include "script/compile_messages.h"
#include "script/fatal_exit.h"
#include "script/flag_debug_dialog.h"
#include "script/scenario_debug_dialog.h"

namespace {

// Carries out the start-up, run and shut-down steps of the shell on the global objects.
// InitApplication connects folders, hosts and cross-links, so it must precede the steps that load
// data or start subsystems. CreateMainWindow stores window_, which graphics, message boxes, the
// frame timer and the debug windows then use. A failed load or a failed save of the system data
// sets exit_code_ to 1.
constexpr const char* kDefineName = "tv2_define";
constexpr const char* kScenarioName = "tv2_sce";
constexpr const char* kHiddenText = "Z083---";
constexpr const char* kHiddenCaption = " ";
// The screens that draw the game HUD, in the order their sheets are loaded.
constexpr int kHudScenes[] = {SCENE_GAME, SCENE_MAP, SCENE_PART_MENU, SCENE_FLOW_CHART};
// The load number for which a compile failure also opens a message box; with other numbers only
// the stderr line appears.
constexpr int kCompileAndPlay = 3;
constexpr int kFailedExitCode = 1;

// What the player is told when a loader ended the run on a failure: the box
// after the file's name (null: none), and the stderr line after it (null:
// none; the box goes to stderr by itself when there is no display).
struct LoadFailureText {
  LoadOutcome outcome;
  const char* box;
  const char* line;
};
// kOk and kCompileFailed have no row because ReportLoad deals with both before it searches this
// table.
const LoadFailureText kLoadFailureTexts[] = {
    {LoadOutcome::kSourceMissing, nullptr, ".txt could not be read; nothing was compiled"},
    {LoadOutcome::kCompiledMissing, u8".dat が見つからないため、ゲームを始められません。"_sj,
     nullptr},
    {LoadOutcome::kCompiledDamaged, u8".dat が壊れているため、ゲームを始められません。"_sj,
     nullptr},
};

const char* const kSystemDataNotSaved =
    u8"システムデータ（tv2_system.dat）を保存できませんでした。\r\n"
    u8"今回変更した設定とプレイ時間は記録されていません。"_sj;

}  // namespace

void SystemShellSteps::SeedRandom() { platform::SeedRandom(platform::TimeGetTime()); }

int SystemShellSteps::InitApplication(const char* command_line) {
  // Registered before Init, so the cleanup is already in place if Init itself ends the run.
  SetFatalCleanup(::RestoreDisplayMode);
  const int result = g_app.Init(nullptr, nullptr, command_line, 1);
  const std::string folder = g_app.program_folder().CStr();
  // With an empty program folder both stores keep the folder they already have.
  if (!folder.empty()) {
    g_system_data.SetFolder(folder);
    g_save_store.SetFolder(folder);
  }
  g_system_data.SetPlayClock(g_app.start_time());
  // The globals receive addresses of this object's members, so it must stay alive as long as they
  // call through them.
  g_save_store.SetHost(&save_host_);
  g_text_system.SetHost(&text_host_);
  g_scenario_vm.SetCompilerHost(&compiler_host_);
  g_scenario_vm.SetVmHost(&EngineVmHost());
  g_scenario_vm.SetDefineTable(&g_define_table);
  // The link runs both ways: the interpreter knows the define table, and the table knows the
  // interpreter.
  g_define_table.SetScenarioVM(&g_scenario_vm);
  g_define_table.SetFaceAnimeHost(&EngineFaceAnimeHost());
  g_flag_debug_window.SetHost(&flag_window_host_);
  g_app.SetGameFrameDrawer(DrawGameFrame);
  // Init's result is returned only here, so the hosts are connected whether or not it succeeded.
  return result;
}

bool SystemShellSteps::ClaimSingleInstance() {
  return platform::ClaimSingleInstance(g_app.title().CStr());
}

// The leading :: selects the free function; without it the method would call itself.
// RestoreDisplayMode below needs it for the same reason.
void SystemShellSteps::SaveDisplayMode() { ::SaveDisplayMode(); }

bool SystemShellSteps::RegisterWindowClass() {
  return platform::RegisterWindowClass(g_app.title().CStr(), WndProc);
}

bool SystemShellSteps::CreateMainWindow() {
  // The first title is the window class name and must match the one RegisterWindowClass used; the
  // second is the caption.
  window_ = platform::CreateWindow(g_app.title().CStr(), g_app.title().CStr(), kScreenWidth,
                                   kScreenHeight);
  return window_ != 0;
}

void SystemShellSteps::ShowMainWindow() {
  platform::ShowWindow(window_);
  platform::SetFocus(window_);
}

int SystemShellSteps::InitGraphics() {
  return g_app.InitGraphics(window_, kScreenWidth, kScreenHeight);
}
void SystemShellSteps::LocateSound() { g_app.LocateSound(); }
void SystemShellSteps::ReadSaveFile() {
  g_save_store.ReadFile();
  // ShowBox ignores empty text, so no box opens when reading left no damage notice.
  ShowBox(g_save_store.damage().TakeNotice(), platform::kMbIconWarning);
}

void SystemShellSteps::LoadSystemData() {
  g_system_data.Load();
  ShowBox(g_system_data.damage().TakeNotice(), platform::kMbIconWarning);
}
// Only exactly 1 asks for full screen; any other stored value starts in a window.
bool SystemShellSteps::FullScreenWanted() { return g_system_data.payload().full_screen == 1; }
void SystemShellSteps::EnterFullScreen() { ::EnterFullScreen(kScreenWidth, kScreenHeight); }

void SystemShellSteps::LoadHudSheets() {
  for (const int index : kHudScenes) {
    if (Scene* s = g_app.GetScene(index)) s->LoadHudSheet();
  }
}

void SystemShellSteps::CenterWindow() { g_app.CenterWindow(); }

void SystemShellSteps::ShowHiddenNumber() {
  platform::MessageBox(0, kHiddenText, kHiddenCaption, platform::kMbOk);
}

int SystemShellSteps::LoadDefine(int number) {
  const int result = g_define_table.LoadDefine(kDefineName, number);
  ReportLoad(g_define_table.load_outcome(), kDefineName, number);
  return result;
}

int SystemShellSteps::LoadScenario(int number) {
  const int result = g_scenario_vm.LoadScenario(kScenarioName, number);
  ReportLoad(g_scenario_vm.load_outcome(), kScenarioName, number);
  return result;
}

void SystemShellSteps::ReportLoad(LoadOutcome outcome, const char* name, int number) {
  if (outcome == LoadOutcome::kOk) return;
  // Set before the branches below, so every outcome except kOk marks the run as failed, even one
  // without a message box.
  exit_code_ = kFailedExitCode;
  if (outcome == LoadOutcome::kCompileFailed) {
    std::fprintf(stderr, "%s\n", compile_messages::kCompileFailedNote);
    if (number == kCompileAndPlay)
      ShowBox(compile_messages::kCompileFailedBox, platform::kMbIconWarning);
    return;
  }
  for (const LoadFailureText& t : kLoadFailureTexts) {
    if (t.outcome != outcome) continue;
    // For kSourceMissing and the scenario this prints "quilve: tv2_sce.txt could not be read;
    // nothing was compiled", and no box follows.
    if (t.line) std::fprintf(stderr, "quilve: %s%s\n", name, t.line);
    if (t.box) ShowBox(std::string(name) + t.box, platform::kMbIconError);
  }
}

void SystemShellSteps::ShowBox(const std::string& text, uint32_t style) {
  if (!text.empty()) platform::MessageBox(window_, text.c_str(), g_app.title().CStr(), style);
}

void SystemShellSteps::StartSubsystems() {
  // Both hosts go in before LoadCursor and Create, which may already need them.
  g_anime_system.SetHost(&graphics_host_);
  g_particle_effect.SetHost(&graphics_host_);
  g_anime_system.LoadCursor();
  g_particle_effect.Create();
  g_text_system.Init();
  g_effect_player.SetHost(&effect_host_);
  g_effect_player.Init();
}

// Reads the payload, so the saved face and mode count only if LoadSystemData has run.
void SystemShellSteps::ApplyTextSettings() {
  const SystemDataPayload& p = g_system_data.payload();
  // The face comes from the file: never read past its field.
  const std::string face(p.font_face, strnlen(p.font_face, sizeof p.font_face));
  g_text_system.SetFace(face.c_str());
  g_text_system.SetMode(static_cast<int>(p.text_mode));
}

// Without a window of its own (no display) the flag window keeps its state.
void SystemShellSteps::OpenFlagWindow() {
  // The flag window's address travels as the dialog's creation parameter, which hands
  // FlagDebugDlgProc the object it serves.
  flag_dialog_ = platform::CreateDialog(FlagDebugDialog(), FlagDebugDlgProc, window_,
                                        reinterpret_cast<intptr_t>(&g_flag_debug_window));
  g_flag_debug_window.Init(flag_dialog_);
  g_flag_debug_window.Refresh();
}

void SystemShellSteps::OpenScenarioWindow() {
  scenario_dialog_ = platform::CreateDialog(ScenarioDebugDialog(), SceDebugDlgProc, window_, 0);
  SetScenarioDebugWindow(scenario_dialog_);
}

void SystemShellSteps::StartFrameTimer() {
  // Ticks reach WndProc as kWmTimer, whose handler is empty. StopFrameTimer must name the same
  // window and id to end them.
  platform::SetTimer(window_, kFrameTimerId, kFrameTimerPeriodMs);
}
// InitApplication gave this same pointer to the system data as its play clock, so the write sets
// the start time for both.
void SystemShellSteps::NoteStartTime() { *g_app.start_time() = platform::TimeGetTime(); }
void SystemShellSteps::CreateMask() { g_input.CreateMask(); }
void SystemShellSteps::RunMainLoop() { RunMessageLoop(); }

void SystemShellSteps::StopFrameTimer() { platform::KillTimer(window_, kFrameTimerId); }

void SystemShellSteps::CloseDebugWindows() {
  for (const platform::WindowHandle dialog : {flag_dialog_, scenario_dialog_}) {
    // SendMessage returns only after the dialog has handled the close; a dialog that was never
    // created has handle 0 and is skipped.
    if (dialog != 0) platform::SendMessage(dialog, platform::kWmClose, 0, 0);
  }
}

void SystemShellSteps::ReleaseMask() { g_input.ReleaseMask(); }
void SystemShellSteps::SaveSystemData() {
  // Only a result of 1 counts as saved; anything else warns the player and changes the exit code.
  if (g_system_data.Save() == 1) return;
  ShowBox(kSystemDataNotSaved, platform::kMbIconWarning);
  exit_code_ = kFailedExitCode;
}

void SystemShellSteps::ReleaseAnimations() {
  g_anime_system.Release();
  g_particle_effect.Release();
  // ReleaseTables closes the menu too, so Close must tolerate a second call.
  g_choice_menu.Close();
}

void SystemShellSteps::ReleaseTables() {
  g_text_system.ReleaseSurfaces();
  g_scenario_vm.ReleaseTables();
  g_choice_menu.Close();
  g_hover_effect.Release();
}

void SystemShellSteps::ReleaseApplication() { g_app.Release(); }
void SystemShellSteps::DeleteFlagBrush() { g_flag_debug_window.DeleteBrush(); }
void SystemShellSteps::RestoreDisplayMode() { ::RestoreDisplayMode(); }
