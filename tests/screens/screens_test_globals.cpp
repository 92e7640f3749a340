// screens_test_globals.cpp: the engine objects, for the screens tests; the
// entry defines the same set for the program, in the same order.
#include "screens/screens_globals.h"

String g_font_faces[kFontFaceLimit];
int g_font_face_count = 0;
Application g_app;
InputState g_input;
EffectPlayer g_effect_player;
SystemData g_system_data;
SaveStore g_save_store;
ScenarioVM g_scenario_vm;
TextSystem g_text_system;
DefineTable g_define_table;
AnimeSystem g_anime_system;
ParticleEffect g_particle_effect;
ChoiceMenu g_choice_menu;
FlagDebugWindow g_flag_debug_window;
HoverEffect g_hover_effect;
