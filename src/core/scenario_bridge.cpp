// scenario_bridge.cpp: forwarding to ScenarioVM where it has the operation.
#include "core/scenario_bridge.h"

#include <string>

#include "core/globals.h"
#include "core/scene.h"
#include "platform/files.h"

namespace {

// Each public function here hands the global interpreter object to a small template, which finds
// out at compile time whether that object's type has the wanted member and calls it if so. When
// the member is absent, loading falls back to a check for the compiled file, the replay query
// answers false and the other calls do nothing. No state is kept here.
constexpr int kCompileOnly = 2;

// Without the interpreter's loader: play can start when the compiled file is
// there; the compile-only number ends, as it does after compiling.
int LoadWithoutLoader(const char* name, int type) {
  if (type == kCompileOnly || !name) return 0;
  // Folder and name are joined with nothing between them, so the folder must already end in a
  // separator.
  const std::string path = std::string(g_app.program_folder().CStr()) + name + ".dat";
  return platform::FileExists(path.c_str()) ? 1 : 0;
}

// The interpreter's type has to be a template parameter: only then does an absent member make the
// requires test false. In a plain function on the concrete type the same expression would not
// compile.
template <class VM>
int LoadOn(VM& vm, const char* name, int type) {
  if constexpr (requires { vm.LoadScenario(name, type); }) {
    return vm.LoadScenario(name, type);
  } else {
    return LoadWithoutLoader(name, type);
  }
}

template <class VM>
void ReleaseOn(VM& vm) {
  if constexpr (requires { vm.ReleaseTables(); }) vm.ReleaseTables();
}

template <class VM>
bool ReplayingOn(VM& vm) {
  if constexpr (requires { vm.replay_flag(); }) {
    return vm.replay_flag() != 0;
  } else {
    return false;
  }
}

template <class VM>
void SeekOn(VM& vm, int32_t position) {
  if constexpr (requires { vm.Seek(position); }) vm.Seek(position);
}

template <class VM>
void RunOn(VM& vm) {
  if constexpr (requires { vm.Run(0); }) vm.Run(0);
}

template <class VM>
void RebuildOn(VM& vm) {
  if constexpr (requires { vm.RebuildScreen(); }) vm.RebuildScreen();
}

template <class VM>
void RebuildFromSaveOn(VM& vm) {
  if constexpr (requires { vm.RebuildScreenFromSave(); }) vm.RebuildScreenFromSave();
}

template <class VM>
void RefreshOn(VM& vm) {
  if constexpr (requires { vm.RefreshFlagWindow(); }) vm.RefreshFlagWindow();
}

}  // namespace

int LoadScenario(const char* name, int type) { return LoadOn(g_scenario_vm, name, type); }
void ReleaseScenarioTables() { ReleaseOn(g_scenario_vm); }
void SeekScenario(int32_t position) { SeekOn(g_scenario_vm, position); }
void RunScenario() { RunOn(g_scenario_vm); }
void RebuildScenarioScreen() { RebuildOn(g_scenario_vm); }
void RebuildScenarioScreenFromSave() { RebuildFromSaveOn(g_scenario_vm); }
void RefreshScenarioFlagWindow() { RefreshOn(g_scenario_vm); }
bool ScenarioReplaying() { return ReplayingOn(g_scenario_vm); }
