// engine_shell.h: the process from start-up through the main loop to shut-down.
#pragma once

#include "core/shell_steps.h"

constexpr int kHiddenNumber = 5827;

// The command-line number: leading decimal digits (after blanks and a sign),
// 0 when there are none.
int CommandLineNumber(const char* command_line);
// Start-up in its order, the main loop, shut-down in its order. The steps'
// exit code: 0 unless a failure was reported (a loader, the last save).
int RunShell(ShellSteps& steps, const char* command_line);
