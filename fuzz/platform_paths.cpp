// platform_paths.cpp: the path pieces over any bytes: CP932 and UTF-8
// conversion (a text that converts whole converts back to itself), the
// case-insensitive compare (symmetric), the data-name check and path
// resolution (a name the check lets through never resolves outside its folder).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/encoding.h"
#include "platform/files.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

int Sign(int v) { return (v > 0) - (v < 0); }

// An empty folder of our own that the names are resolved in.
const std::string& Root() {
  static const std::string root = [] {
    static char folder[] = "/tmp/quilve_fuzz_paths_XXXXXX";
    if (!mkdtemp(folder)) return std::string("/tmp/quilve_fuzz_paths");
    std::atexit([] { rmdir(folder); });
    return std::string(folder);
  }();
  return root;
}

// True when a resolved path stays in the root: no ".." anywhere, the root first.
bool StaysInRoot(const std::string& path) {
  const std::string& root = Root();
  if (path.compare(0, root.size(), root) != 0) return false;
  if (path.size() > root.size() && path[root.size()] != '/') return false;
  for (size_t at = root.size(); at < path.size();) {
    const size_t end = std::min(path.find('/', at + 1), path.size());
    if (path.compare(at, end - at, "/..") == 0) return false;
    at = end;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::string utf8, back, again;
  if (platform::Cp932ToUtf8(bytes, &utf8)) {
    Require(platform::Utf8ToCp932(utf8, &back));
    Require(platform::Cp932ToUtf8(back, &again) && again == utf8);
  }
  std::string cp932;
  if (platform::Utf8ToCp932(bytes, &cp932))
    Require(platform::Cp932ToUtf8(cp932, &again) && again == bytes);

  const std::string text = bytes.substr(0, bytes.find('\0'));
  const size_t half = text.size() / 2;
  const std::string a = text.substr(0, half), b = text.substr(half);
  Require(platform::CompareNoCase(text.c_str(), text.c_str()) == 0);
  Require(Sign(platform::CompareNoCase(a.c_str(), b.c_str())) ==
          -Sign(platform::CompareNoCase(b.c_str(), a.c_str())));
  Require(Sign(platform::CompareNoCaseN(a.c_str(), b.c_str(), half)) ==
          -Sign(platform::CompareNoCaseN(b.c_str(), a.c_str(), half)));

  std::string resolved;
  const bool safe = platform::IsSafeDataName(text.c_str());
  if (platform::ResolvePath((Root() + "/" + text).c_str(), &resolved) && safe)
    Require(StaysInRoot(resolved));
  platform::ResolvePath(text.c_str(), &resolved);
  return 0;
}
