// fatal_exit.h: the one way the engine ends at once on an error it cannot go on
// from (a full compiler table, an over-long token, allocation failure).
#pragma once

// Shows the box (none when text is null), runs the cleanup set below and ends
// the process with exit code 1. Output is flushed; the global objects are not
// destroyed (they may be half-way through an operation) and nothing is saved.
[[noreturn]] void FatalExit(const char* text, const char* caption, int style);
// Allocation failure, wherever it happens: the one box for it (warning icon,
// the caption given, normally the title), then FatalExit.
[[noreturn]] void FatalOutOfMemory(const char* caption);
// What the running program must undo before a fatal end (the display mode).
void SetFatalCleanup(void (*cleanup)());

// The message box every fatal path and the compiler's boxes go through; the
// platform's box when there is a display, stderr when headless.
void ShowEngineMessageBox(const char* text, const char* caption, int style);
