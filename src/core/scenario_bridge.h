// scenario_bridge.h: the calls the shell makes on the interpreter. Each
// forwards to ScenarioVM when it offers the operation and otherwise answers as
// the interpreter does with no compiled scenario, so the shell and the
// interpreter can grow apart.
#pragma once

#include <cstdint>

// 1 when the compiled scenario is loaded and play can start.
int LoadScenario(const char* name, int type);
void ReleaseScenarioTables();
void SeekScenario(int32_t position);
void RunScenario();
void RebuildScenarioScreen();
void RebuildScenarioScreenFromSave();
void RefreshScenarioFlagWindow();
