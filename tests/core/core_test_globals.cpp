// core_test_globals.cpp: the engine objects that the core layer names, for its
// tests; the entry defines the full set for the program, in the same order.
#include "core/globals.h"

Application g_app;
InputState g_input;
SystemData g_system_data;
SaveStore g_save_store;
ScenarioVM g_scenario_vm;
DefineTable g_define_table;
AnimeSystem g_anime_system;
HoverEffect g_hover_effect;
