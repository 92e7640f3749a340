// data_disc.cpp: volume labels from udev's by-label links, mount points from
// the mount table; the two meet at the device's canonical path.
#include "platform/data_disc.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/encoding.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Turns a volume label into the folder where that volume is mounted. The label directory gives the
// devices that carry the label, and the mount table gives pairs of device and folder. Both sides
// are decoded and reduced to canonical paths, so a link and the device it points to compare equal.
// Each call reads both sources afresh and keeps nothing; the limits here bound how much it reads.
constexpr size_t kMaxMountsBytes = 1 << 20;
constexpr size_t kMaxLabels = 4096;

// A variable that is set but empty counts as unset and gives the fallback.
std::string Setting(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// udev writes unsafe bytes of a label as \xHH.
std::string DecodeUdev(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Four characters must remain: \x20 has digits 2 and 0, so 2 * 16 + 0 = 32, a space. Anything
    // malformed is copied as it stands, backslash first.
    if (s[i] == '\\' && s.size() - i >= 4 && s[i + 1] == 'x') {
      const int hi = HexValue(s[i + 2]), lo = HexValue(s[i + 3]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Skips three characters here; the loop's own step skips the fourth.
        i += 3;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// The mount table writes space, tab, newline and backslash as \ooo.
std::string DecodeMountField(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && s.size() - i >= 4) {
      int v = 0;
      bool octal = true;
      for (size_t k = 1; k <= 3; ++k) {
        if (s[i + k] < '0' || s[i + k] > '7') octal = false;
        v = v * 8 + (s[i + k] - '0');
      }
      // \040 gives 4 * 8 = 32, a space. \777 would be 511, which fits no byte, so it stays as
      // text.
      if (octal && v < 256) {
        out.push_back(static_cast<char>(v));
        i += 3;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

std::string Canonical(const fs::path& p) {
  std::error_code ec;
  const fs::path c = fs::canonical(p, ec);
  // A path that can't be resolved is kept as written, so it can still match by spelling.
  return ec ? p.string() : c.string();
}

// Canonical device paths of the volumes carrying the label, in name order.
std::vector<std::string> DevicesWithLabel(const std::string& label) {
  std::vector<std::pair<std::string, std::string>> found;
  std::error_code ec;
  fs::directory_iterator it(Setting("QUILVE_DISC_LABELS", "/dev/disk/by-label"), ec);
  for (size_t n = 0; !ec && it != fs::directory_iterator() && n < kMaxLabels;
       it.increment(ec), ++n) {
    const std::string name = it->path().filename().string();
    std::string cp932;
    Utf8ToCp932(DecodeUdev(name), &cp932);
    if (CompareNoCase(cp932.c_str(), label.c_str()) == 0)
      found.emplace_back(name, Canonical(it->path()));
  }
  // Directory order is unspecified; sorting by link name makes the choice among equal labels
  // repeatable.
  std::sort(found.begin(), found.end());
  std::vector<std::string> devices;
  for (const auto& f : found) devices.push_back(f.second);
  return devices;
}

}  // namespace

std::string FindDataDisc(const char* label) {
  if (!label || !*label) return "";
  const std::vector<std::string> devices = DevicesWithLabel(label);
  if (devices.empty()) return "";
  std::vector<std::pair<std::string, std::string>> mounted;  // canonical device, mount point
  std::ifstream mounts(Setting("QUILVE_DISC_MOUNTS", "/proc/self/mounts"));
  std::string line;
  size_t read = 0;
  while (read < kMaxMountsBytes && std::getline(mounts, line)) {
    read += line.size() + 1;
    const size_t a = line.find(' ');
    if (a == std::string::npos) continue;
    const size_t b = line.find(' ', a + 1);
    const std::string source = DecodeMountField(std::string_view(line).substr(0, a));
    const std::string target = DecodeMountField(std::string_view(line).substr(
        a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    // Sources without a leading slash, such as proc or tmpfs, are no device paths. Dropping empty
    // targets also keeps target.back() below valid.
    if (source.empty() || source[0] != '/' || target.empty()) continue;
    mounted.emplace_back(Canonical(source), target);
  }
  // Devices form the outer loop, so label name order decides first and mount table order second.
  for (const std::string& device : devices) {
    for (const auto& [source, target] : mounted) {
      if (source != device) continue;
      // Engine paths are CP932; a mount point without a CP932 form cannot be named.
      std::string folder;
      if (!Utf8ToCp932(target.back() == '/' ? target : target + "/", &folder)) return "";
      return folder;
    }
  }
  return "";
}

}  // namespace platform
