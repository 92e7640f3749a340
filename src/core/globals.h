// globals.h: the fourteen engine objects that live for the whole run.
// They are defined in globals.cpp in this order, so they are constructed in
// it and destroyed in reverse; constructors only fill defaults.
#pragma once

#include "base/string.h"
#include "core/application.h"
#include "core/hover_effect.h"
#include "core/input_state.h"
#include "core/save_store.h"
#include "core/system_data.h"
#include "graphics/anime_system.h"
#include "graphics/effect_player.h"
#include "graphics/particle_effect.h"
#include "screens/choice_menu.h"
#include "script/define_table.h"
#include "script/flag_debug_window.h"
#include "script/scenario_vm.h"
#include "text/font_faces.h"
#include "text/text_system.h"

extern Application g_app;
extern InputState g_input;
extern EffectPlayer g_effect_player;
extern SystemData g_system_data;
extern SaveStore g_save_store;
extern ScenarioVM g_scenario_vm;
extern TextSystem g_text_system;
extern DefineTable g_define_table;
extern AnimeSystem g_anime_system;
extern ParticleEffect g_particle_effect;
extern ChoiceMenu g_choice_menu;
extern FlagDebugWindow g_flag_debug_window;
extern HoverEffect g_hover_effect;
