// pack_archive.cpp: PackArchive. The directory of a pack read from disk is
// untrusted: every count, name and member is checked against the file's size
// before anything is allocated or read from it.
#include "base/pack_archive.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/little_endian.h"
#include "platform/encoding.h"

namespace {

// The text after the last '\' or '/'; a trail byte can be 0x5C, so walk characters.
const char* BaseName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p;) {
    // Testing p[1] keeps a lead byte at the very end from carrying the walk over the NUL.
    if (platform::IsLeadByte(*p) && p[1]) {
      p += 2;
      continue;
    }
    if (*p == '\\' || *p == '/') name = p + 1;
    ++p;
  }
  return name;
}

}  // namespace

PackArchive::~PackArchive() { FreeDirectory(); }

// Leaves state_ and the path alone; callers that end or restart a session set state_ themselves.
StreamError PackArchive::FreeDirectory() {
  members_.clear();
  members_.shrink_to_fit();
  capacity_ = 0;
  count_ = 0;
  return kStreamOk;
}

// Makes n blank slots: capacity_ counts slots and count_ the filled ones, which starts at 0. The
// old directory is dropped before the new one is allocated, so running out of memory leaves none.
// The state becomes kClosed, and Create raises it to kAdding afterwards.
StreamError PackArchive::AllocDirectory(uint32_t n) {
  if (n == 0) return kStreamZeroLength;
  FreeDirectory();
  try {
    members_.resize(n);
  } catch (const std::bad_alloc&) {
    FreeDirectory();
    return kStreamOutOfMemory;
  }
  capacity_ = n;
  state_ = kClosed;
  return kStreamOk;
}

StreamError PackArchive::GrowDirectory(uint32_t n) {
  if (n == 0) return kStreamZeroLength;
  if (capacity_ == 0) return kStreamEmpty;
  // Written as a subtraction because capacity_ + n could wrap around in 32 bits.
  if (capacity_ > 0xFFFFFFFFu - n) return kStreamOutOfMemory;
  try {
    members_.resize(capacity_ + n);
  } catch (const std::bad_alloc&) {
    return kStreamOutOfMemory;
  }
  capacity_ += n;
  return kStreamOk;
}

// Gate for AddFile and AddStream: adding is allowed only between Create and a successful
// BeginWrite. A full directory gets 100 more slots, so 100 filled of 100 becomes 100 of 200.
StreamError PackArchive::EnsureRoom() {
  if (state_ != kAdding) return kStreamWrongState;
  if (capacity_ == 0) return kStreamEmpty;
  if (count_ >= capacity_) return GrowDirectory(100);
  return kStreamOk;
}

StreamError PackArchive::Create(uint32_t n) {
  const StreamError e = AllocDirectory(n);
  if (e == kStreamOk) state_ = kAdding;
  return e;
}

// Appends an entry directly behind the previous one. Offsets count from the first data byte for
// now: members of 100 and 50 bytes put the third at 150. WriteDirectory later shifts them to file
// offsets. count_ rises last, so a failed name copy adds no member.
StreamError PackArchive::Add(const char* name, uint32_t key, uint32_t size) {
  if (!name) return kStreamNullArgument;
  if (count_ >= capacity_) return kStreamPastEnd;
  // ReadDirectory looks for the NUL within kPackNameMax + 1 bytes, so a longer name could not be
  // read back.
  if (std::strlen(name) > static_cast<size_t>(kPackNameMax)) return kStreamPastEnd;
  uint32_t offset = 0;
  if (count_ > 0) {
    const PackEntry& last = members_[count_ - 1].entry;
    // Offsets are u32 in the file: a pack past 4 GiB cannot be described.
    if (static_cast<uint64_t>(last.offset) + last.size + size > 0xFFFFFFFFull)
      return kStreamPastEnd;
    offset = last.offset + last.size;
  }
  Member& m = members_[count_];
  try {
    m.name = name;
  } catch (const std::bad_alloc&) {
    return kStreamOutOfMemory;
  }
  m.entry = PackEntry{key, offset, size};
  ++count_;
  return kStreamOk;
}

// Records only the file's size and path; the contents are read when WriteNext reaches the member.
// The source must therefore still exist then, with the same size. The member is named by the
// path's last component.
StreamError PackArchive::AddFile(const char* path, uint32_t key) {
  if (!path) return kStreamNullArgument;
  StreamError e = EnsureRoom();
  if (e != kStreamOk) return e;
  File probe;
  e = probe.OpenRead(path);
  if (e != kStreamOk) return e;
  const uint32_t size = probe.Size();
  probe.Close();
  // Add raises count_, so the new member's index is taken beforehand.
  const uint32_t index = count_;
  e = Add(BaseName(path), key, size);
  if (e != kStreamOk) return e;
  try {
    members_[index].source = path;
  } catch (const std::bad_alloc&) {
    // Takes the member back out, since without a source path WriteNext could not load it.
    --count_;
    return kStreamOutOfMemory;
  }
  return kStreamOk;
}

// Copies the bytes, so the caller may change or free its stream before the pack is written.
StreamError PackArchive::AddStream(const char* name, const MemoryStream* stream, uint32_t key) {
  if (!name || !stream) return kStreamNullArgument;
  StreamError e = EnsureRoom();
  if (e != kStreamOk) return e;
  auto copy = std::unique_ptr<MemoryStream>(new (std::nothrow) MemoryStream);
  if (!copy) return kStreamOutOfMemory;
  const int n = stream->Length();
  copy->Alloc(n);
  // Alloc reports success even without memory, so the pointer is the real test.
  if (n > 0 && !copy->Data()) return kStreamOutOfMemory;
  if (n > 0) std::memcpy(copy->Data(), stream->Data(), static_cast<size_t>(n));
  const uint32_t index = count_;
  e = Add(name, key, static_cast<uint32_t>(n));
  if (e != kStreamOk) return e;
  members_[index].stream = std::move(copy);
  return kStreamOk;
}

// Writes the directory first, then leaves the members to WriteNext, starting at the first. The
// state moves to kWriting only once the directory is on disk.
StreamError PackArchive::BeginWrite(const char* path) {
  if (state_ != kAdding) return kStreamWrongState;
  if (count_ == 0) return kStreamEmpty;
  if (!path) return kStreamNullArgument;
  StreamError e = SetPath(path);
  if (e != kStreamOk) return e;
  e = WriteDirectory();
  if (e != kStreamOk) return e;
  write_cursor_ = 0;
  state_ = kWriting;
  return kStreamOk;
}

// Lays out a 4-byte count, the 12-byte entries, the NUL-terminated names and then the data. For
// "a.txt" of 100 bytes and "b.txt" of 50, the entries end at 28, the names take 12 bytes and the
// data starts at 40, so the offsets become 40 and 140. BeginWrite has already refused an empty
// directory, which the use of the last member needs.
StreamError PackArchive::WriteDirectory() {
  if (!Path()) return kStreamOpenFailed;
  const uint64_t entries_end = 4 + static_cast<uint64_t>(kPackEntryBytes) * count_;
  uint64_t names = 0;
  for (uint32_t i = 0; i < count_; ++i) names += members_[i].name.size() + 1;
  const uint64_t data_start = entries_end + names;
  const PackEntry& last = members_[count_ - 1].entry;
  // Offsets ascend, so if the last member ends within 32 bits, all the others do too.
  if (data_start + last.offset + last.size > 0xFFFFFFFFull) return kStreamPastEnd;
  // The whole directory is built in memory and written in one piece.
  std::string dir;
  try {
    dir.assign(static_cast<size_t>(data_start), '\0');
  } catch (const std::bad_alloc&) {
    return kStreamOutOfMemory;
  }
  auto* p = reinterpret_cast<uint8_t*>(dir.data());
  StoreU32Le(p, count_);
  size_t at = static_cast<size_t>(entries_end);
  for (uint32_t i = 0; i < count_; ++i) {
    Member& m = members_[i];
    std::memcpy(p + at, m.name.c_str(), m.name.size() + 1);
    at += m.name.size() + 1;
    m.entry.offset += static_cast<uint32_t>(data_start);
    uint8_t* e = p + 4 + static_cast<size_t>(kPackEntryBytes) * i;
    StoreU32Le(e, m.entry.key);
    StoreU32Le(e + 4, m.entry.offset);
    StoreU32Le(e + 8, m.entry.size);
  }
  StreamError e = OpenCreate(Path());
  if (e == kStreamOk) e = Write(dir.data(), static_cast<uint32_t>(dir.size()));
  // PackArchive::Close would drop the directory that WriteNext still needs; this closes just the
  // handle.
  const StreamError closed = File::Close();
  return e != kStreamOk ? e : closed;
}

// Writes one member per call so the caller can show progress between calls. Data goes at the end
// of the file, so members must be written in directory order and nothing else may append
// meanwhile, or the stored offsets would no longer match.
StreamError PackArchive::WriteNext(int* number, int* percent) {
  if (state_ != kWriting) return kStreamWrongState;
  if (write_cursor_ >= count_) return kStreamFinished;
  Member& m = members_[write_cursor_];
  MemoryStream loaded;
  const MemoryStream* bytes = m.stream.get();
  if (!bytes) {
    const StreamError e = loaded.LoadFromFile(m.source.c_str(), 0);
    // An empty source file has no buffer; that is an empty member, not an error.
    if (e != kStreamOk && !(e == kStreamNullArgument && m.entry.size == 0)) return e;
    bytes = &loaded;
  }
  // The directory already promised this size; a file that changed since is refused.
  if (static_cast<uint32_t>(bytes->Length()) != m.entry.size) return kStreamIoFailed;
  // OpenAlways keeps the directory and the members written so far; OpenCreate would truncate them.
  StreamError e = OpenAlways(Path());
  if (e == kStreamOk) e = SeekEnd();
  // An empty member is skipped because File::Write refuses a zero length.
  if (e == kStreamOk && m.entry.size > 0) e = Write(bytes->Data(), m.entry.size);
  const StreamError closed = File::Close();
  if (e != kStreamOk) return e;
  ++write_cursor_;
  if (number) *number = static_cast<int>(write_cursor_);
  // Multiplied in 64 bits and rounded down: three members report 33, 66 and 100.
  if (percent) *percent = static_cast<int>(static_cast<uint64_t>(write_cursor_) * 100 / count_);
  return closed;
}

// Makes exactly count_ calls, so kStreamFinished does not come up. The state stays kWriting
// afterwards, until the archive is closed, opened or created again.
StreamError PackArchive::WriteAll(const char* path) {
  StreamError e = BeginWrite(path);
  for (uint32_t i = 0; e == kStreamOk && i < count_; ++i) e = WriteNext(nullptr, nullptr);
  return e;
}

// Drops the current directory before anything can fail, so a failed open leaves an empty archive
// rather than the previous one.
StreamError PackArchive::Open(const char* path) {
  Close();
  if (!path) return kStreamNullArgument;
  const StreamError e = SetPath(path);
  if (e != kStreamOk) return e;
  return ReadDirectory();
}

StreamError PackArchive::Close() {
  state_ = kClosed;
  return FreeDirectory();
}

// Reads the count, entries and names in that order, then parses them from memory with the file
// already closed. An error in e skips the later steps but still reaches the close and the cleanup.
// A count of 0 fails with kStreamZeroLength from AllocDirectory.
StreamError PackArchive::ReadDirectory() {
  FreeDirectory();
  state_ = kClosed;
  if (!Path()) return kStreamOpenFailed;
  StreamError e = OpenRead(Path());
  if (e != kStreamOk) return e;
  const uint64_t file_size = Size();
  std::string names;
  uint8_t head[4];
  e = Read(head, 4, nullptr);
  // Reading an empty file moves nothing and returns kStreamOk, so the end flag has to catch it.
  if (e == kStreamOk && IsEof()) e = kStreamIoFailed;
  uint32_t count = e == kStreamOk ? LoadU32Le(head) : 0;
  // Each member needs its 12-byte entry and at least the NUL of its name.
  const uint64_t entries_end = 4 + static_cast<uint64_t>(kPackEntryBytes) * count;
  // Two members need at least 28 + 2 = 30 bytes. The 64-bit sums keep a huge count from wrapping
  // to a small size.
  if (e == kStreamOk && entries_end + count > file_size) e = kStreamPastEnd;
  if (e == kStreamOk) e = AllocDirectory(count);
  std::string entries;
  if (e == kStreamOk) {
    // Names are read from at most what the longest legal names could take.
    const uint64_t names_max = static_cast<uint64_t>(count) * (kPackNameMax + 1);
    // This may take in member data behind the names; the parse below stops after count names, so
    // the extra bytes go unused.
    const uint64_t names_len = std::min(file_size - entries_end, names_max);
    try {
      entries.resize(static_cast<size_t>(entries_end - 4));
      names.resize(static_cast<size_t>(names_len));
    } catch (const std::bad_alloc&) {
      e = kStreamOutOfMemory;
    }
    if (e == kStreamOk) e = Read(entries.data(), static_cast<uint32_t>(entries.size()), nullptr);
    if (e == kStreamOk && !names.empty())
      e = Read(names.data(), static_cast<uint32_t>(names.size()), nullptr);
  }
  File::Close();
  size_t at = 0;
  for (uint32_t i = 0; e == kStreamOk && i < count; ++i) {
    const auto* p =
        reinterpret_cast<const uint8_t*>(entries.data()) + static_cast<size_t>(kPackEntryBytes) * i;
    Member& m = members_[i];
    m.entry = PackEntry{LoadU32Le(p), LoadU32Le(p + 4), LoadU32Le(p + 8)};
    // Added in 64 bits, so a large offset plus size cannot wrap around and pass.
    if (static_cast<uint64_t>(m.entry.offset) + m.entry.size > file_size) e = kStreamPastEnd;
    // at moves just past a NUL that was found, so it stays within names.size() and the subtraction
    // cannot go below zero. With no bytes left, room is 0 and the search fails.
    const size_t room = std::min(names.size() - at, static_cast<size_t>(kPackNameMax + 1));
    const void* nul = std::memchr(names.data() + at, '\0', room);
    if (!nul) {
      e = kStreamPastEnd;  // a name runs past its limit or past the file
      break;
    }
    const size_t len = static_cast<size_t>(static_cast<const char*>(nul) - (names.data() + at));
    try {
      m.name.assign(names.data() + at, len);
    } catch (const std::bad_alloc&) {
      e = kStreamOutOfMemory;
    }
    at += len + 1;
  }
  if (e != kStreamOk) {
    FreeDirectory();
    return e;
  }
  // Set only after every member has passed, so lookups do not see a half-read directory.
  count_ = count;
  return kStreamOk;
}

// Searches in directory order, so of names that compare equal the first wins. The bound is count_,
// which leaves out blank slots.
int PackArchive::FindName(const char* name) const {
  if (!name) return -1;
  for (uint32_t i = 0; i < count_; ++i)
    if (platform::CompareNoCase(members_[i].name.c_str(), name) == 0) return static_cast<int>(i);
  return -1;
}

// Duplicate keys are not refused by Add; the first in directory order is found.
int PackArchive::FindKey(uint32_t key) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (members_[i].entry.key == key) return static_cast<int>(i);
  return -1;
}

// Copies the entry out, so the caller's copy outlasts the directory. A missing name is
// kStreamOpenFailed, while kStreamNoDirectory means no directory is allocated.
StreamError PackArchive::EntryInfo(const char* name, PackEntry* entry) const {
  if (capacity_ == 0) return kStreamNoDirectory;
  if (!entry || !name) return kStreamNullArgument;
  const int i = FindName(name);
  if (i < 0) return kStreamOpenFailed;
  *entry = members_[static_cast<uint32_t>(i)].entry;
  return kStreamOk;
}

StreamError PackArchive::GetEntryByKey(uint32_t key, PackEntry* entry) const {
  if (capacity_ == 0) return kStreamNoDirectory;
  if (!entry) return kStreamNullArgument;
  const int i = FindKey(key);
  if (i < 0) return kStreamOpenFailed;
  *entry = members_[static_cast<uint32_t>(i)].entry;
  return kStreamOk;
}

StreamError PackArchive::ReadMember(int index, void* buffer) {
  if (index < 0 || static_cast<uint32_t>(index) >= count_) return kStreamPastEnd;
  if (!buffer) return kStreamNullArgument;
  const PackEntry& entry = members_[static_cast<uint32_t>(index)].entry;
  // ReadAt opens and closes the pack around the read. Its Close is File's non-virtual one, so the
  // directory survives.
  return ReadAt(buffer, entry.offset, entry.size);
}

StreamError PackArchive::ReadByName(const char* name, void* buffer, uint32_t capacity) {
  if (count_ == 0) return kStreamEmpty;
  if (!buffer || !name) return kStreamNullArgument;
  const int i = FindName(name);
  if (i < 0) return kStreamOpenFailed;
  // Checked before reading, so a short buffer is left untouched; a capacity equal to the size is
  // enough.
  if (capacity < members_[static_cast<uint32_t>(i)].entry.size) return kStreamSeekFailed;
  return ReadMember(i, buffer);
}

StreamError PackArchive::ReadByKey(uint32_t key, void* buffer, uint32_t capacity) {
  if (count_ == 0) return kStreamEmpty;
  if (!buffer) return kStreamNullArgument;
  const int i = FindKey(key);
  if (i < 0) return kStreamOpenFailed;
  // This code differs from the kStreamSeekFailed that ReadByName gives for the same case, so
  // callers cannot test both calls alike.
  if (capacity < members_[static_cast<uint32_t>(i)].entry.size) return kStreamKeyBufferSmall;
  return ReadMember(i, buffer);
}

// index must come from a successful lookup, as it is not checked here. Alloc takes an int, hence
// the upper limit on size. A stream that already has this length keeps its position; otherwise it
// starts at 0. Size 0 returns early because File::Read refuses a zero length.
StreamError PackArchive::ReadMemberTo(uint32_t index, MemoryStream* stream) {
  const uint32_t size = members_[index].entry.size;
  if (size > 0x7FFFFFFFu) return kStreamOutOfMemory;
  stream->Alloc(static_cast<int>(size));
  if (size == 0) return kStreamOk;  // an empty member is an empty stream
  if (!stream->Data()) return kStreamOutOfMemory;
  return ReadMember(static_cast<int>(index), stream->Data());
}

StreamError PackArchive::ReadByNameToStream(const char* name, MemoryStream* stream) {
  if (count_ == 0) return kStreamEmpty;
  if (!stream || !name) return kStreamNullArgument;
  const int i = FindName(name);
  if (i < 0) return kStreamOpenFailed;
  return ReadMemberTo(static_cast<uint32_t>(i), stream);
}

StreamError PackArchive::ReadByKeyToStream(uint32_t key, MemoryStream* stream) {
  if (count_ == 0) return kStreamEmpty;
  if (!stream) return kStreamNullArgument;
  const int i = FindKey(key);
  if (i < 0) return kStreamOpenFailed;
  return ReadMemberTo(static_cast<uint32_t>(i), stream);
}

// The cursor is reset even when opening fails, so an old position is not carried into the next
// list.
StreamError PackNameList::Open(const char* path) {
  const StreamError e = PackArchive::Open(path);
  cursor_ = 0;
  return e;
}

// Hands out the names in directory order and returns null once all are used; Open starts over from
// the first.
const char* PackNameList::NextName() {
  if (cursor_ >= Count()) return nullptr;
  return NameAt(cursor_++);
}
