// save_record_io.h: whole-file reading and writing of the scrambled persistent
// files (system data and saves), bounded to the size the caller expects.
#pragma once

#include <cstddef>
#include <string>

#include "base/memory_stream.h"
#include "base/stream_scrambler.h"

// What reading a stored file found.
enum class StoredFile {
  kWhole,      // read, exactly the size the engine writes
  kMissing,    // no such file
  kUnusable,   // there, but unreadable, too short for the header, or no magic
  kWrongSize,  // unscrambled, but shorter or longer than the engine writes it
};

// Reads the file and unscrambles at most max_plain bytes into *plain (for
// kWhole and kWrongSize; otherwise *plain is left empty). Longer files are
// read only as far as needed, so a huge file costs no more than a valid one.
StoredFile ReadScrambledFile(const std::string& path, int max_plain, StreamScrambler* scrambler,
                             MemoryStream* plain);

// Scrambles the bytes with a fresh key and replaces the file whole; false when
// the new file could not be written (the old one is then left as it was).
bool WriteScrambledFile(const std::string& path, const void* data, int size,
                        StreamScrambler* scrambler);

// The path of a data file in the program folder. The folder normally ends in a
// separator; one more is harmless, and an empty folder means the current one.
std::string DataFilePath(const std::string& folder, const char* name);
