// save_record_io.cpp: bounded reading and atomic writing of scrambled files.
#include "core/save_record_io.h"

#include <algorithm>
#include <cstring>

#include "base/file.h"
#include "platform/files.h"

// Moves whole scrambled files between disk and memory. Reading checks existence, size on disk,
// header length and magic before it decodes, and plain is freed at the start and again if decoding
// fails, so no partial result escapes. Writing builds the complete scrambled image in memory
// first, so a failure up to that point never touches the file on disk.
StoredFile ReadScrambledFile(const std::string& path, int max_plain, StreamScrambler* scrambler,
                             MemoryStream* plain) {
  plain->Free();
  if (!platform::FileExists(path.c_str())) return StoredFile::kMissing;
  if (max_plain < 0) return StoredFile::kUnusable;
  File probe;
  if (probe.OpenRead(path.c_str()) != kStreamOk) return StoredFile::kUnusable;
  const uint32_t size = probe.Size();
  probe.Close();
  if (size < static_cast<uint32_t>(kScrambledHeaderBytes)) return StoredFile::kUnusable;
  const uint64_t expected = static_cast<uint64_t>(Scrambler::EncodedSize(max_plain));
  // Caps the read: with max_plain 10005600, a file of 1 GB is read only up to
  // EncodedSize(10005600) bytes.
  const int wanted = static_cast<int>(std::min<uint64_t>(size, expected));

  MemoryStream raw;
  if (raw.LoadFromFile(path.c_str(), wanted) != kStreamOk || raw.Length() < kScrambledHeaderBytes)
    return StoredFile::kUnusable;
  uint32_t magic = 0;
  std::memcpy(&magic, raw.Data(), sizeof magic);
  if (magic != SCRAMBLE_MAGIC) return StoredFile::kUnusable;
  if (scrambler->DecodeStream(&raw, plain) != kStreamOk) {
    plain->Free();
    return StoredFile::kUnusable;
  }
  // Compares the size on disk, not the bytes read, so an overlong file that was cut to fit still
  // reports kWrongSize.
  return size == expected ? StoredFile::kWhole : StoredFile::kWrongSize;
}

bool WriteScrambledFile(const std::string& path, const void* data, int size,
                        StreamScrambler* scrambler) {
  MemoryStream source;
  source.Alloc(size);
  if (size > 0) {
    // Alloc's result shows only in the length, so a failed allocation is caught here before the
    // copy.
    if (source.Length() != size) return false;
    std::memcpy(source.Data(), data, static_cast<size_t>(size));
  }
  MemoryStream scrambled;
  if (scrambler->EncodeStream(&source, &scrambled) != kStreamOk) return false;
  // A short encoding must not replace a good file.
  if (scrambled.Length() != Scrambler::EncodedSize(size)) return false;
  return scrambled.SaveToFile(path.c_str(), scrambled.Length()) == kStreamOk;
}

std::string DataFilePath(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  // '\' is a separator to the file layer (outside trail bytes), so this works
  // whether or not the folder already ends in one.
  return folder + "\\" + name;
}
