// base_pack.cpp: the pack directory reader over arbitrary files, and every read
// that follows a directory it accepted.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/pack_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/quilve_fuzz_pack_" + std::to_string(getpid()) + ".pck";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  PackNameList pack;
  if (pack.Open(path.c_str()) == kStreamOk) {
    std::vector<uint8_t> buffer(size + 1);
    for (uint32_t i = 0; i < pack.Count(); ++i) {
      const PackEntry entry = pack.EntryAt(i);
      if (static_cast<uint64_t>(entry.offset) + entry.size > size)
        std::abort();  // accepted past the file
      pack.ReadByName(pack.NameAt(i), buffer.data(), static_cast<uint32_t>(buffer.size()));
      pack.ReadByKey(entry.key, buffer.data(), entry.size);
      // Names may repeat; a name reads the first member that carries it.
      const uint32_t first = static_cast<uint32_t>(pack.FindName(pack.NameAt(i)));
      MemoryStream s;
      if (pack.ReadByNameToStream(pack.NameAt(i), &s) == kStreamOk &&
          static_cast<uint32_t>(s.Length()) != pack.EntryAt(first).size)
        std::abort();
    }
    while (pack.NextName()) {}
  }
  unlink(path.c_str());
  return 0;
}
