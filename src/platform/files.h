// files.h: the file system as the engine sees it. Paths are CP932 text with '\'
// or '/' separators; each component is looked up without regard to ASCII case,
// and names are converted to UTF-8 only here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// An open file; null means closed.
struct FileHandle;

enum class OpenMode {
  kCreateReadWrite,  // read and write, always created (truncated)
  kAlwaysReadWrite,  // read and write, existing file opened or a new one created
  kReadExisting,     // read only, the file must exist
  kWriteTruncate,    // write only, always created (truncated)
};

// Returns null when the file cannot be opened (or created).
FileHandle* OpenFile(const char* path, OpenMode mode);
void CloseFile(FileHandle* file);
// Moves at most n bytes; *moved gets the count. False when the system call failed.
bool ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t* moved);
bool WriteFile(FileHandle* file, const void* buffer, uint32_t n, uint32_t* moved);
// Positions from the start; false when the offset cannot be reached.
bool SeekFile(FileHandle* file, uint64_t offset);
bool SeekFileEnd(FileHandle* file);
// The file's size, or -1 when it cannot be learned.
int64_t FileSize(FileHandle* file);

// The file's contents replaced whole: written to a temporary file in the same
// folder, flushed to disk and renamed over the old one, so a failure at any
// point leaves the old file as it was. The temporary has one fixed name per
// file, path + kTemporarySuffix; one left by a killed writer is replaced.
// One writer per folder is assumed (the game claims its single instance).
enum class AtomicWriteResult { kOk, kOpenFailed, kWriteFailed };
AtomicWriteResult WriteFileAtomic(const char* path, const void* data, size_t size);
inline constexpr char kTemporarySuffix[] = ".tmp";

// Removes what an interrupted WriteFileAtomic of path left beside it: the
// fixed temporary, and the path + ".tmp" + six characters that earlier builds
// made. Only a regular file with a single link owned by this user is taken as
// ours; anything else is left alone. Returns how many were removed.
int RemoveStaleTemporaries(const char* path);

// Keeps the file at path under a new name beside it that says it is damaged:
// path + ".damaged", else ".damaged-2", ".damaged-3" ... up to 999; an
// existing name is never replaced. A hard link where the file system allows
// (nothing is read, so even an unreadable file is kept), otherwise a copy.
// The kept file's name (CP932, without the folder) goes to *kept_name; false
// when nothing could be kept.
bool KeepDamagedCopy(const char* path, std::string* kept_name);

bool DeleteFile(const char* path);
bool FileExists(const char* path);  // a regular file (or anything but a folder)
bool FolderExists(const char* path);
bool CreateFolder(const char* path);  // true when it exists afterwards

struct FolderEntry {
  std::string name;  // CP932
  bool is_folder = false;
};
// Every entry of a folder but "." and "..", in the order the system gives them;
// false when the folder cannot be read.
bool ListFolder(const char* path, std::vector<FolderEntry>* entries);

// The executable's full path and its folder (ending in '/'), CP932.
// Empty when /proc/self/exe cannot be read.
std::string ProgramPath();
std::string ProgramFolder();
// Tests point the program path elsewhere; an empty text restores the real one.
void SetProgramPathForTesting(const std::string& cp932_path);

// The system path for a CP932 path: separators normalised, components matched
// without regard to case where a match exists (a missing tail is kept as written,
// so a file can be created there). False when the text cannot be converted.
bool ResolvePath(const char* path, std::string* utf8_path);

// True for a relative name that stays inside the folder it is joined to: no empty
// text, no leading separator, no drive prefix ("C:"), no ".." component.
// Every file name that comes from data (pack members, scripts) passes this first.
bool IsSafeDataName(const char* name);

}  // namespace platform
