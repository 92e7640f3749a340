// single_instance.cpp: the claim is a bound abstract unix socket named by a
// hash of folder and title; the kernel frees it when the process ends, so no
// stale lock file can lock a player out.
#include "platform/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {

std::map<std::string, int> g_claims;  // socket name -> bound socket

std::string SocketName(const std::string& folder, const char* title) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  mix(folder);
  mix(std::string(1, '\0'));
  mix(title);
  char name[64];
  std::snprintf(name, sizeof name, "quilve-instance-%016llx", static_cast<unsigned long long>(h));
  return name;
}

}  // namespace

bool ClaimSingleInstance(const char* title, const char* folder) {
  const std::string name = SocketName(folder ? folder : ProgramFolder(), title ? title : "");
  if (g_claims.count(name)) return true;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // cannot tell: never keep the player out
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());  // leading NUL: abstract namespace
  const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    const bool taken = errno == EADDRINUSE;
    close(fd);
    return !taken;
  }
  g_claims[name] = fd;
  return true;
}

void ReleaseSingleInstance() {
  for (const auto& claim : g_claims) close(claim.second);
  g_claims.clear();
}

}  // namespace platform
