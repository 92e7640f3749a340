// fatal_exit.h: the one way the engine ends at once on an error it cannot go on
// from (a full compiler table, an over-long token, allocation failure).
#pragma once

// Shows the box (none when text is null) and ends the process with exit code 1.
// The runtime's exit list runs; nothing is saved.
[[noreturn]] void FatalExit(const char* text, const char* caption, int style);

// The message box every fatal path and the compiler's boxes go through; the
// platform's box when there is a display, stderr when headless.
void ShowEngineMessageBox(const char* text, const char* caption, int style);
