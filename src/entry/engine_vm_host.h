// engine_vm_host.h: the interpreter's host on the engine's global objects.
#pragma once

#include "platform/window.h"
#include "script/vm_host.h"

VmHost& EngineVmHost();
// The running-scenario window the interpreter writes its source lines into
// (0: none).
void SetScenarioDebugWindow(platform::WindowHandle dialog);
platform::WindowHandle ScenarioDebugWindow();
