// pack.cpp: quilve-pack, builds, lists and unpacks pack files for scenario
// writers and the demo-game generator.
//   quilve-pack create OUT.pck FILE[:KEY]...
//   quilve-pack list PCK
//   quilve-pack extract PCK NAME OUT   (OUT a folder: the member's own name in it)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/pack_archive.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace {

// Turns the command line into calls on a PackArchive. main picks the command and passes argc and
// argv on unchanged, so the operands start at argv[2]. Names and paths go through ToEngineText
// before they reach the archive or the file functions, while error messages show UTF-8. The exit
// status is 0 for success, 1 for a failed operation and 2 for wrong usage; whatever finds a
// failure prints the message, so callers only pass the status on.
int Usage() {
  std::fprintf(stderr,
               "usage: quilve-pack create OUT.pck FILE[:KEY]...\n"
               "       quilve-pack list PCK\n"
               "       quilve-pack extract PCK NAME OUT|FOLDER\n");
  return 2;
}

// Command-line text is UTF-8; the engine's names and paths are CP932.
bool ToEngineText(const char* utf8, std::string* cp932) {
  if (platform::Utf8ToCp932(utf8, cp932)) return true;
  std::fprintf(stderr, "quilve-pack: \"%s\" has no CP932 form\n", utf8);
  return false;
}

// FILE:KEY when the text after the last ':' is a number; otherwise all FILE, key 0.
bool SplitKey(const std::string& arg, std::string* file, uint32_t* key) {
  *file = arg;
  *key = 0;
  const size_t colon = arg.rfind(':');
  // Without a colon, or with nothing after it, the whole argument stays the file name.
  if (colon == std::string::npos || colon + 1 == arg.size()) return true;
  const std::string digits = arg.substr(colon + 1);
  // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  char* end = nullptr;
  // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal: "a.png:0x1F" gives key
  // 31, and ":010" gives 8.
  const unsigned long long v = std::strtoull(digits.c_str(), &end, 0);
  // Text that is not wholly a number belongs to the name, as in a path with a drive letter. A name
  // that itself ends in a colon and a number needs an explicit key: "a:5:0" means file "a:5", key
  // 0.
  if (*end != '\0' || digits[0] == '-' || digits[0] == '+') return true;  // part of the file name
  // Catches numbers too big for strtoull as well as those it can hold but 32 bits cannot, such as
  // 4294967296.
  if (errno == ERANGE || v > 0xFFFFFFFFull) {
    std::fprintf(stderr, "quilve-pack: key out of range in \"%s\"\n", arg.c_str());
    return false;
  }
  *file = arg.substr(0, colon);
  *key = static_cast<uint32_t>(v);
  return true;
}

int Create(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string out;
  if (!ToEngineText(argv[2], &out)) return 1;
  PackArchive pack;
  // The first three arguments are the program, the command and the output, so the rest is the
  // number of members.
  if (pack.Create(static_cast<uint32_t>(argc - 3)) != kStreamOk) {
    std::fprintf(stderr, "quilve-pack: out of memory\n");
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    std::string file;
    uint32_t key = 0;
    std::string path;
    // The key has to be split off first, or it would become part of the path.
    if (!SplitKey(argv[i], &file, &key) || !ToEngineText(file.c_str(), &path)) return 1;
    const StreamError e = pack.AddFile(path.c_str(), key);
    if (e != kStreamOk) {
      std::fprintf(stderr, "quilve-pack: cannot add \"%s\" (error %d)\n", file.c_str(), e);
      return 1;
    }
  }
  // The output path is first used here, so a bad argument or an unreadable input ends the run
  // before an existing pack is touched.
  const StreamError e = pack.WriteAll(out.c_str());
  if (e != kStreamOk) {
    platform::DeleteFile(out.c_str());  // a partial pack is worse than none
    std::fprintf(stderr, "quilve-pack: cannot write \"%s\" (error %d)\n", argv[2], e);
    return 1;
  }
  return 0;
}

int List(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::string path;
  if (!ToEngineText(argv[2], &path)) return 1;
  PackArchive pack;
  const StreamError e = pack.Open(path.c_str());
  if (e != kStreamOk) {
    std::fprintf(stderr, "quilve-pack: cannot read \"%s\" (error %d)\n", argv[2], e);
    return 1;
  }
  // One line per member, tab-separated: name, key, offset, size. An empty pack prints nothing and
  // still succeeds.
  for (uint32_t i = 0; i < pack.Count(); ++i) {
    const PackEntry& entry = pack.EntryAt(i);
    std::printf("%s\t%u\t%u\t%u\n", platform::ToUtf8(pack.NameAt(i)).c_str(), entry.key,
                entry.offset, entry.size);
  }
  return 0;
}

int Extract(int argc, char** argv) {
  if (argc != 5) return Usage();
  std::string path, name, out;
  if (!ToEngineText(argv[2], &path) || !ToEngineText(argv[3], &name) ||
      !ToEngineText(argv[4], &out))
    return 1;
  PackArchive pack;
  StreamError e = pack.Open(path.c_str());
  if (e != kStreamOk) {
    std::fprintf(stderr, "quilve-pack: cannot read \"%s\" (error %d)\n", argv[2], e);
    return 1;
  }
  MemoryStream member;
  // The member is read completely into memory before the output is touched, so a failed read
  // leaves no file behind.
  e = pack.ReadByNameToStream(name.c_str(), &member);
  if (e != kStreamOk) {
    std::fprintf(stderr, "quilve-pack: cannot extract \"%s\" (error %d)\n", argv[3], e);
    return 1;
  }
  // Into a folder, the member keeps its own name, which must stay inside it.
  if (platform::FolderExists(out.c_str())) {
    // Takes the name as the pack stores it, not as typed. The read by the same name has already
    // succeeded, so the lookup is expected to find it.
    const char* member_name = pack.NameAt(static_cast<uint32_t>(pack.FindName(name.c_str())));
    if (!platform::IsSafeDataName(member_name)) {
      std::fprintf(stderr, "quilve-pack: member name \"%s\" would leave the folder\n",
                   platform::ToUtf8(member_name).c_str());
      return 1;
    }
    if (out.back() != '/' && out.back() != '\\') out += '/';
    out += member_name;
  }
  static const uint8_t kNothing = 0;
  // When the stream has no buffer, the writer still gets a valid pointer along with the length, so
  // an empty member can become an empty file.
  const uint8_t* data = member.Data() ? member.Data() : &kNothing;
  if (platform::WriteFileAtomic(out.c_str(), data, static_cast<size_t>(member.Length())) !=
      platform::AtomicWriteResult::kOk) {
    std::fprintf(stderr, "quilve-pack: cannot write \"%s\"\n", argv[4]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "create") return Create(argc, argv);
  if (command == "list") return List(argc, argv);
  if (command == "extract") return Extract(argc, argv);
  return Usage();
}
