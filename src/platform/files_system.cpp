// files_system.cpp: the files piece on POSIX: CP932 paths resolved component by
// component without regard to ASCII case, plain descriptors, atomic rewrites.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/encoding.h"
#include "platform/files.h"

namespace platform {

// Turns the engine's CP932 paths into real UTF-8 paths and does file and folder work on them.
// Functions that act on a path call ResolvePath first, which unifies separators, converts the text
// and, for a component not found as spelled, asks one process-wide FolderIndex guarded by a mutex.
// An open file is a FileHandle around a descriptor: OpenFile makes it, the read, write, seek and
// size calls use it, and CloseFile ends it. WriteFileAtomic instead fills a temporary beside the
// target and renames it into place, and RemoveStaleTemporaries clears what an interrupted write
// left.
struct FileHandle {
  int fd;
};

namespace {

// Folding ASCII letters of the UTF-8 form matches the CP932 compare: CP932 trail
// bytes that look like letters become non-ASCII bytes in UTF-8.
std::string FoldAscii(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// An empty folder gets no slash, so a relative path stays relative, and the root "/" does not
// become "//".
void AppendComponent(std::string* folder, const std::string& name) {
  if (!folder->empty() && folder->back() != '/') folder->push_back('/');
  folder->append(name);
}

std::string Join(const std::string& folder, const std::string& name) {
  std::string out = folder;
  AppendComponent(&out, name);
  return out;
}

// One index per folder: folded name -> name on disk. Files appear at run time,
// so a miss re-reads the folder before giving up.
class FolderIndex {
 public:
  bool Lookup(const std::string& folder, const std::string& name, std::string* actual) {
    // Held through the directory read as well, so a second thread cannot see an index that Refresh
    // has cleared but not yet refilled.
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = FoldAscii(name);
    auto it = folders_.find(folder);
    if (it != folders_.end()) {
      auto hit = it->second.find(key);
      // A cached name that has gone (renamed, deleted) means the index is stale.
      if (hit != it->second.end() && Exists(Join(folder, hit->second))) {
        *actual = hit->second;
        return true;
      }
    }
    // Creates the entry on first use. This may rehash the outer map, so the iterator from the find
    // above must not be used after it.
    auto& index = folders_[folder];
    Refresh(folder, &index);
    auto hit = index.find(key);
    if (hit == index.end()) return false;
    *actual = hit->second;
    return true;
  }

 private:
  static void Refresh(const std::string& folder,
                      std::unordered_map<std::string, std::string>* index) {
    // Clearing first means a folder that can no longer be opened ends up with an empty index, not
    // with its old names.
    index->clear();
    // An empty folder string stands for the current directory, which is how ResolvePath asks about
    // the first component of a relative path.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      index->emplace(FoldAscii(name), name);  // the first of names differing in case wins
    }
    closedir(dir);
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders_;
};

FolderIndex& Index() {
  // Function-local static: built on the first lookup, with thread-safe initialisation by the
  // language.
  static FolderIndex index;
  return index;
}

// CP932 text with '\' (outside trail bytes) turned into '/'.
std::string NormaliseSeparators(const char* path) {
  std::string out;
  for (size_t i = 0; path[i];) {
    const uint8_t c = static_cast<uint8_t>(path[i]);
    // A double-byte character is copied whole, because its trail byte can be 0x5C, the code of
    // '\'. For example 0x95 0x5C is one kanji and must not become 0x95 '/'. A lead byte at the
    // very end has no trail byte and is copied alone below.
    if (IsLeadByte(c) && path[i + 1]) {
      out.push_back(path[i]);
      out.push_back(path[i + 1]);
      i += 2;
      continue;
    }
    out.push_back(c == '\\' ? '/' : path[i]);
    ++i;
  }
  return out;
}

std::string g_program_path_override;
std::mutex g_program_mutex;

}  // namespace

// Succeeds even when the path does not exist: components are matched to disk as far as possible
// and the rest is kept as given, so the result can also name a file about to be created. With
// "data" on disk, "Data\New.sav" gives "data/New.sav". The output string is written only on
// success.
bool ResolvePath(const char* path, std::string* utf8_path) {
  if (!path || !utf8_path) return false;
  std::string utf8;
  if (!Cp932ToUtf8(NormaliseSeparators(path), &utf8)) return false;
  std::string out;
  // The split below drops empty parts, so the leading slash of an absolute path has to be put in
  // here.
  if (!utf8.empty() && utf8[0] == '/') out.push_back('/');
  bool searching = true;  // stops once a component is missing
  size_t start = 0;
  // The last part sets end to the size and start to one past it, which ends the loop. Doubled and
  // trailing slashes produce empty parts, which are skipped, so "a//b/" becomes "a/b".
  while (start <= utf8.size()) {
    size_t end = utf8.find('/', start);
    if (end == std::string::npos) end = utf8.size();
    const std::string part = utf8.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string name = part;
    // "." and ".." are passed through unresolved, since the index leaves both out of its names.
    if (part != "." && part != ".." && searching) {
      const std::string exact = Join(out, part);
      // The exact spelling is tried first, so it wins over a name differing only in case and costs
      // no directory read.
      if (!Exists(exact)) {
        std::string actual;
        if (Index().Lookup(out, part, &actual))
          name = actual;
        else
          searching = false;
      }
    }
    AppendComponent(&out, name);
  }
  // An empty path, or one that had no components, means the current directory.
  if (out.empty()) out.push_back('.');
  *utf8_path = out;
  return true;
}

FileHandle* OpenFile(const char* path, OpenMode mode) {
  std::string real;
  if (!ResolvePath(path, &real)) return nullptr;
  int flags = O_CLOEXEC;
  // Only kAlwaysReadWrite both creates a missing file and keeps the contents of an existing one;
  // kReadExisting fails when the file is missing.
  switch (mode) {
    case OpenMode::kCreateReadWrite: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::kAlwaysReadWrite: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::kReadExisting: flags |= O_RDONLY; break;
    case OpenMode::kWriteTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
  }
  int fd;
  do {
    fd = open(real.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat st;
  // open with O_RDONLY succeeds on a directory, so directories have to be turned away here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return new (std::nothrow) FileHandle{fd};
}

void CloseFile(FileHandle* file) {
  if (!file) return;
  close(file->fd);
  delete file;
}

// Loops until n bytes have arrived, because read may return fewer. End of file is a success with
// *moved below n, so callers must compare the two to notice a short file. moved must not be null:
// it is written before the handle is checked.
bool ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t* moved) {
  *moved = 0;
  if (!file) return false;
  auto* p = static_cast<char*>(buffer);
  while (*moved < n) {
    const ssize_t r = read(file->fd, p + *moved, n - *moved);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) break;
    *moved += static_cast<uint32_t>(r);
  }
  return true;
}

// Succeeds only when all n bytes were taken. On failure *moved still tells how many were written
// before the error.
bool WriteFile(FileHandle* file, const void* buffer, uint32_t n, uint32_t* moved) {
  *moved = 0;
  if (!file) return false;
  const auto* p = static_cast<const char*>(buffer);
  while (*moved < n) {
    const ssize_t r = write(file->fd, p + *moved, n - *moved);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero progress is treated as an error, otherwise this loop could spin forever.
    if (r == 0) return false;
    *moved += static_cast<uint32_t>(r);
  }
  return true;
}

// Offsets count from the start. lseek accepts one beyond the end of the file, and the file grows
// only if something is then written there.
bool SeekFile(FileHandle* file, uint64_t offset) {
  if (!file) return false;
  return lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool SeekFileEnd(FileHandle* file) {
  if (!file) return false;
  return lseek(file->fd, 0, SEEK_END) >= 0;
}

// Asks the descriptor, so the read position is left alone; -1 means a null handle or a failed
// fstat.
int64_t FileSize(FileHandle* file) {
  if (!file) return -1;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {

// "a/b.sav" gives "a", "/b.sav" gives "/", and a bare "b.sav" gives "." so that the result can
// always be opened as a folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename or a new name is durable only once its folder is flushed.
void SyncFolder(const std::string& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the rename or link has already taken effect, so a failure here is not reported.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// What a temporary of ours looks like: a plain file of this user's with no
// other name. Anything else by that name was not written here.
bool IsOwnTemporary(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
         st.st_nlink == 1;
}

// O_EXCL makes creation fail with EEXIST when anything, even a symbolic link, already has the
// name. Callers read errno to tell that case from others, so nothing may disturb it before the
// return.
int OpenNewFile(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, const void* data, size_t size) {
  // A borrowed wrapper on the stack so WriteFile can be reused; the descriptor still belongs to
  // the caller.
  FileHandle handle{fd};
  const auto* p = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    // WriteFile counts in 32 bits, so larger data goes out in pieces of at most 1 GiB; 2.5 GiB
    // takes three calls.
    const uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(size - done, 1u << 30));
    uint32_t moved = 0;
    if (!WriteFile(&handle, p + done, chunk, &moved) || moved != chunk) return false;
    done += moved;
  }
  return true;
}

// The name earlier builds gave their temporaries: mkstemp's six characters.
bool IsOldTemporaryName(const std::string& name, const std::string& target_name) {
  const std::string stem = target_name + kTemporarySuffix;
  // Needs exactly six characters after the stem, so the current temporary name, which is the stem
  // itself, never matches.
  if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(stem.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A byte copy into a new file; false (and nothing left) when any step fails.
bool CopyIntoNewFile(const std::string& from, int to_fd) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    const ssize_t r = read(in, buffer.data(), buffer.size());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      // Zero is end of file and ends the copy well; a negative result is a real read error, as
      // EINTR was handled above.
      ok = r == 0;
      break;
    }
    if (!WriteAll(to_fd, buffer.data(), static_cast<size_t>(r))) {
      ok = false;
      break;
    }
  }
  close(in);
  // The bytes are flushed before success is reported. Closing to_fd, and removing the file after a
  // failure, is left to the caller.
  return ok && fsync(to_fd) == 0;
}

}  // namespace

// The target holds either its old contents or all of the new ones. The temporary sits in the same
// folder because rename cannot cross file systems.
AtomicWriteResult WriteFileAtomic(const char* path, const void* data, size_t size) {
  std::string target;
  if (!ResolvePath(path, &target)) return AtomicWriteResult::kOpenFailed;
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return AtomicWriteResult::kOpenFailed;
  const std::string temp = target + kTemporarySuffix;
  int fd = OpenNewFile(temp);
  // Left by a writer that was killed: ours to replace.
  if (fd < 0 && errno == EEXIST && IsOwnTemporary(temp) && unlink(temp.c_str()) == 0)
    fd = OpenNewFile(temp);
  if (fd < 0) return AtomicWriteResult::kOpenFailed;
  bool ok = WriteAll(fd, data, size);
  // Must come before the rename, or a crash could leave the new name pointing at data that never
  // reached the disk.
  ok = ok && fsync(fd) == 0;
  // close stands first so that the descriptor is released even when an earlier step failed; its
  // own error also counts as a failed write.
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    // The target has not been touched on this path; only the temporary goes.
    unlink(temp.c_str());
    return AtomicWriteResult::kWriteFailed;
  }
  SyncFolder(FolderOf(target));
  return AtomicWriteResult::kOk;
}

int RemoveStaleTemporaries(const char* path) {
  std::string target;
  if (!ResolvePath(path, &target)) return 0;
  const std::string folder = FolderOf(target);
  const std::string name = BaseName(target);
  // Names are gathered first and removed after closedir, so the folder does not change while it is
  // being read.
  std::vector<std::string> found;
  if (Exists(target + kTemporarySuffix)) found.push_back(target + kTemporarySuffix);
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (IsOldTemporaryName(e->d_name, name)) found.push_back(Join(folder, e->d_name));
    closedir(dir);
  }
  int removed = 0;
  for (const std::string& temp : found)
    if (IsOwnTemporary(temp) && unlink(temp.c_str()) == 0) ++removed;
  return removed;
}

// Leaves the original in place and gives its contents a second name: ".damaged", then ".damaged-2"
// up to ".damaged-999". Existing copies are never overwritten; when all names are taken the result
// is false.
bool KeepDamagedCopy(const char* path, std::string* kept_name) {
  std::string target;
  if (!ResolvePath(path, &target)) return false;
  struct stat st;
  if (lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  constexpr int kMaxCopies = 999;
  for (int n = 1; n <= kMaxCopies; ++n) {
    std::string kept = target + ".damaged";
    if (n > 1) kept.append("-").append(std::to_string(n));
    // link fails with EEXIST when the name is taken, so test and creation are one step. The copy
    // then shares the file's data: WriteFileAtomic on the target leaves it intact, but writing in
    // place through OpenFile would change both.
    bool done = link(target.c_str(), kept.c_str()) == 0;
    if (!done && errno == EEXIST) continue;
    if (!done) {
      // No hard links here (or not for this file): copy the bytes instead.
      const int fd = OpenNewFile(kept);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return false;
      done = CopyIntoNewFile(target, fd);
      done = (close(fd) == 0) && done;
      if (!done) {
        unlink(kept.c_str());
        return false;
      }
    }
    SyncFolder(FolderOf(target));
    // A name with no CP932 form is handed back in UTF-8, so the caller still gets something to
    // show.
    if (kept_name && !Utf8ToCp932(BaseName(kept), kept_name)) *kept_name = BaseName(kept);
    return true;
  }
  return false;
}

bool DeleteFile(const char* path) {
  std::string real;
  if (!ResolvePath(path, &real)) return false;
  return unlink(real.c_str()) == 0;
}

bool FileExists(const char* path) {
  std::string real;
  if (!ResolvePath(path, &real)) return false;
  struct stat st;
  // stat follows links, so a link to a file counts and a dangling one does not. Anything but a
  // folder passes.
  return stat(real.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const char* path) {
  std::string real;
  if (!ResolvePath(path, &real)) return false;
  struct stat st;
  return stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes only the last component; the parent must exist. A folder that is already there counts as
// success.
bool CreateFolder(const char* path) {
  std::string real;
  if (!ResolvePath(path, &real)) return false;
  if (mkdir(real.c_str(), 0755) == 0) return true;
  struct stat st;
  return stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListFolder(const char* path, std::vector<FolderEntry>* entries) {
  if (!entries) return false;
  // Emptied before anything can fail, so a false result does not leave old entries behind. Entries
  // come in the order readdir gives them, unsorted.
  entries->clear();
  std::string real;
  if (!ResolvePath(path, &real)) return false;
  DIR* dir = opendir(real.c_str());
  if (!dir) return false;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    // A name with no CP932 form cannot be named by the engine, so it is not listed.
    if (!Utf8ToCp932(name, &entry.name)) continue;
    struct stat st;
    // When stat fails, as for a dangling link, the entry is still listed, but as a file.
    entry.is_folder = stat(Join(real, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back(std::move(entry));
  }
  closedir(dir);
  return true;
}

std::string ProgramPath() {
  {
    std::lock_guard<std::mutex> lock(g_program_mutex);
    if (!g_program_path_override.empty()) return g_program_path_override;
  }
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so the string below is built from the returned length.
  if (n <= 0) return std::string();
  std::string cp932;
  Utf8ToCp932(std::string(buf, static_cast<size_t>(n)), &cp932);
  return cp932;
}

// The result keeps its final separator, so a file name can be appended directly: "/opt/game/run"
// gives "/opt/game/". A path without a separator gives an empty string.
std::string ProgramFolder() {
  const std::string path = ProgramPath();
  // Cut after the last separator; walk characters since '\' can be a trail byte.
  size_t cut = 0;
  for (size_t i = 0; i < path.size();) {
    const uint8_t c = static_cast<uint8_t>(path[i]);
    if (IsLeadByte(c) && i + 1 < path.size()) {
      i += 2;
      continue;
    }
    if (c == '/' || c == '\\') cut = i + 1;
    ++i;
  }
  return path.substr(0, cut);
}

// Replaces the path ProgramPath reports; an empty string brings back the real one.
void SetProgramPathForTesting(const std::string& cp932_path) {
  std::lock_guard<std::mutex> lock(g_program_mutex);
  g_program_path_override = cp932_path;
}

// Judges the text alone, without touching the disk. It accepts relative names with no ':' and no
// ".." component: "bg/a.bmp" and "a..b" pass, while "../a", "bg\..\a" and "c:a" do not.
bool IsSafeDataName(const char* name) {
  if (!name || !name[0]) return false;
  const std::string norm = NormaliseSeparators(name);
  // Checked after the separators are unified, so a leading '\' is refused too.
  if (norm[0] == '/') return false;
  // A ':' outside a double-byte character is a drive prefix or a stream name.
  for (size_t i = 0; i < norm.size();) {
    const uint8_t c = static_cast<uint8_t>(norm[i]);
    if (IsLeadByte(c) && i + 1 < norm.size()) {
      i += 2;
      continue;
    }
    if (c == ':') return false;
    ++i;
  }
  size_t start = 0;
  while (start <= norm.size()) {
    size_t end = norm.find('/', start);  // '/' is never a trail byte
    if (end == std::string::npos) end = norm.size();
    if (norm.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace platform
