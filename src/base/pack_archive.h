// pack_archive.h: PackArchive, a file of keyed, named members behind a directory:
// built by adding members and writing, read by loading the directory and reading
// members by name or key. Every read opens the file afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "base/named_file.h"
#include "base/pack_entry.h"

class PackArchive : public NamedFile {
 public:
  enum State { kClosed = 0, kAdding = 1, kWriting = 2 };

  PackArchive() = default;
  ~PackArchive() override;

  // Directory management.
  StreamError FreeDirectory();
  StreamError AllocDirectory(uint32_t n);
  StreamError GrowDirectory(uint32_t n);
  StreamError EnsureRoom();

  // Building: Create, AddFile / AddStream, then WriteAll (or BeginWrite and
  // WriteNext until it reports 18).
  StreamError Create(uint32_t n);
  StreamError Add(const char* name, uint32_t key, uint32_t size);
  StreamError AddStream(const char* name, const MemoryStream* stream, uint32_t key);
  StreamError AddStreamNoKey(const char* name, const MemoryStream* stream) {
    return AddStream(name, stream, 0);
  }
  // The member is named by the text after the path's last separator.
  StreamError AddFile(const char* path, uint32_t key);
  StreamError AddFileNoKey(const char* path) { return AddFile(path, 0); }
  StreamError BeginWrite(const char* path);
  StreamError WriteDirectory();
  StreamError WriteNext(int* number, int* percent);
  StreamError WriteAll(const char* path);

  // Reading. The directory is checked against the file: a count, name or member
  // that does not fit is refused and the pack stays empty.
  StreamError Open(const char* path);
  StreamError ReadDirectory();
  StreamError Close();
  int FindName(const char* name) const;  // ignoring ASCII case; -1 when none
  int FindKey(uint32_t key) const;
  StreamError EntryInfo(const char* name, PackEntry* entry) const;
  StreamError GetEntryByKey(uint32_t key, PackEntry* entry) const;
  StreamError ReadMember(int index, void* buffer);
  StreamError ReadByName(const char* name, void* buffer, uint32_t capacity);
  StreamError ReadByKey(uint32_t key, void* buffer, uint32_t capacity);
  StreamError ReadByNameToStream(const char* name, MemoryStream* stream);
  StreamError ReadByKeyToStream(uint32_t key, MemoryStream* stream);

  int state() const { return state_; }
  uint32_t Count() const { return count_; }
  // Entry i and its name ("" for a nameless member); i below Count().
  const PackEntry& EntryAt(uint32_t i) const { return members_[i].entry; }
  const char* NameAt(uint32_t i) const { return members_[i].name.c_str(); }

 private:
  struct Member {
    std::unique_ptr<MemoryStream> stream;  // members added from memory
    std::string source;                    // members added from disk files
    std::string name;
    PackEntry entry;
  };
  StreamError ReadMemberTo(uint32_t index, MemoryStream* stream);

  int state_ = kClosed;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t write_cursor_ = 0;
  std::vector<Member> members_;  // capacity_ entries, count_ used
};

// Walks the member names of a pack in directory order.
class PackNameList : public PackArchive {
 public:
  StreamError Open(const char* path);
  // The next name, or null after the last.
  const char* NextName();

 private:
  uint32_t cursor_ = 0;
};
