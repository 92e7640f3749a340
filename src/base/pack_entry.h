// pack_entry.h: PackEntry, one 12-byte directory record of a pack file.
#pragma once

#include <cstdint>

struct PackEntry {
  uint32_t key = 0;     // the caller's number; 0 when none
  uint32_t offset = 0;  // from the start of the file
  uint32_t size = 0;
};

constexpr int kPackEntryBytes = 12;
constexpr int kPackNameMax = 259;  // bytes of a member name, without its NUL
