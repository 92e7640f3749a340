// scenario_vm_extension_points.cpp: the statement kinds that build on the base
// compiler, the extended keyword set and the macro calls, until they land: no
// token is theirs, so every statement goes to the base set and message lines.
#include "script/scenario_vm.h"

int ScenarioVM::CompileExtendedKeyword(std::string*) { return 0; }

int ScenarioVM::CompileMacroCall(const std::string&) { return 0; }
