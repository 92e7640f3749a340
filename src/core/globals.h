// globals.h: the core layer's engine objects that live for the whole run, and
// through the headers below those of the lower layers. The entry defines all
// fourteen in one file in their order, so they are constructed in it and
// destroyed in reverse; constructors only fill defaults.
#pragma once

#include "core/application.h"
#include "core/hover_effect.h"
#include "core/input_state.h"
#include "core/save_store.h"
#include "core/system_data.h"
#include "script/script_globals.h"

extern Application g_app;
extern InputState g_input;
extern SystemData g_system_data;
extern SaveStore g_save_store;
extern HoverEffect g_hover_effect;
