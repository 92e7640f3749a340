// engine_flag_window_host.cpp: each call forwarded to its owner.
#include "entry/engine_flag_window_host.h"

#include "screens/screens_globals.h"

// Gives out pointers into the live save record and system payload, not copies, and passes the
// sound request to g_app.
int32_t* EngineFlagWindowHost::LocalFlags() { return g_save_store.current().play.local_flags; }
int32_t* EngineFlagWindowHost::GlobalFlags() { return g_system_data.payload().global_flags; }
void EngineFlagWindowHost::PlayFlagWindowSound() { g_app.PlayFlagWindowSound(); }
