// data_disc.h: finds the data disc, a mounted volume by its label.
#pragma once

#include <string>

namespace platform {

// The folder where a volume whose label equals label (ignoring case, CP932)
// is mounted, in CP932 and ending in '/'; empty when none is mounted. Labels come from
// /dev/disk/by-label and mount points from /proc/self/mounts; the settings
// QUILVE_DISC_LABELS and QUILVE_DISC_MOUNTS name other places to read them.
std::string FindDataDisc(const char* label);

}  // namespace platform
