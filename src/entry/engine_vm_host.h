// engine_vm_host.h: the interpreter's host on the engine's global objects.
#pragma once

#include "script/vm_host.h"

VmHost& EngineVmHost();
