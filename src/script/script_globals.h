// script_globals.h: the script layer's engine objects that live for the whole
// run; the entry defines them with the other globals, in their order.
#pragma once

#include "script/define_table.h"
#include "script/flag_debug_window.h"
#include "script/scenario_vm.h"
#include "text/text_globals.h"

extern ScenarioVM g_scenario_vm;
extern DefineTable g_define_table;
extern FlagDebugWindow g_flag_debug_window;
