// scenario_vm.cpp: construction of the scenario engine's object.
#include "script/scenario_vm.h"

#include "script/fatal_exit.h"

ScenarioVM::ScenarioVM() = default;

ScenarioVM::~ScenarioVM() = default;

VmHost& ScenarioVM::MissingHost() { FatalExit("ScenarioVM run before SetVmHost", nullptr, 0); }
