// single_instance.h: one running copy of the program per folder. The first
// caller claims the name for as long as its process lives (the claim goes with
// the process, also when it crashes); a second copy sees the claim before it
// opens any window or changes the display.
#pragma once

namespace platform {

// True when this process now holds the claim for the folder and title (or
// already held it); false when another running process holds it. The folder
// defaults to the program folder (ProgramFolder in files.h).
bool ClaimSingleInstance(const char* title, const char* folder = nullptr);

// Gives up the claims this process holds.
void ReleaseSingleInstance();

}  // namespace platform
