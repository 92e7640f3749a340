// encoding.cpp: CP932 <-> UTF-8 through iconv, and the DBCS-aware compare.
#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>

#include "platform/sj_literal.h"

namespace platform {

namespace sj_detail {
// Never called: only named so that a bad _sj literal fails in a constant expression.
void NoCp932FormFor(uint32_t) {}
void InvalidUtf8InLiteral() {}
}  // namespace sj_detail

namespace {

uint8_t FoldAscii(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c; }

// Writes in to *out piece by piece, with one '?' for each character that fails. in must not view
// *out, which is cleared first. If iconv has no such converter, the result is false and *out is
// empty.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out,
             bool from_cp932) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool ok = true;
  const char* ip = in.data();
  size_t il = in.size();
  char buf[1024];
  while (il > 0) {
    char* op = buf;
    size_t ol = sizeof buf;
    const size_t r = iconv(cd, const_cast<char**>(&ip), &il, &op, &ol);
    out->append(buf, static_cast<size_t>(op - buf));
    if (r != static_cast<size_t>(-1)) break;
    // Only the buffer was full. iconv has advanced ip and il, so the next round goes on from there
    // with buf empty again.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated input): replace one character and go on.
    ok = false;
    out->push_back('?');
    size_t skip = 1;
    if (from_cp932) {
      // Skipping the trail byte too keeps it from being read as a character of its own.
      if (IsLeadByte(static_cast<uint8_t>(*ip)) && il >= 2) skip = 2;
    } else {
      const uint8_t c = static_cast<uint8_t>(*ip);
      // Takes the continuation bytes along, at most four bytes in all, so a four-byte character
      // CP932 lacks becomes one '?' and not four.
      if (c >= 0xC0) {
        skip = 1;
        while (skip < il && (static_cast<uint8_t>(ip[skip]) & 0xC0) == 0x80 && skip < 4) ++skip;
      }
    }
    if (skip > il) skip = il;
    ip += skip;
    il -= skip;
    // Puts the converter back in its initial state before it resumes after the skipped bytes.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

int CompareNoCaseN(const char* a, const char* b, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint8_t ca = static_cast<uint8_t>(a[i]);
    const uint8_t cb = static_cast<uint8_t>(b[i]);
    // Trail bytes can have the values of ASCII letters: folding 0x41 to 0x61 would make two
    // different characters equal.
    if (IsLeadByte(ca) || IsLeadByte(cb)) {
      // Compare the whole character, unfolded.
      if (ca != cb) return ca < cb ? -1 : 1;
      if (ca == 0) return 0;
      const uint8_t ta = static_cast<uint8_t>(a[i + 1]);
      const uint8_t tb = static_cast<uint8_t>(b[i + 1]);
      if (ta != tb) return ta < tb ? -1 : 1;
      // The text ended right after a lead byte; stepping by two would pass the terminator.
      if (ta == 0) return 0;
      i += 2;
      continue;
    }
    const uint8_t fa = FoldAscii(ca), fb = FoldAscii(cb);
    // Order follows the lower-case values, so '_' (95) sorts before 'A', which counts as 97.
    if (fa != fb) return fa < fb ? -1 : 1;
    if (fa == 0) return 0;
    ++i;
  }
  return 0;
}

int CompareNoCase(const char* a, const char* b) {
  // The largest size_t means no limit, so both texts must end in a NUL.
  return CompareNoCaseN(a, b, static_cast<size_t>(-1));
}

bool Cp932ToUtf8(std::string_view cp932, std::string* utf8) {
  return Convert("UTF-8", "CP932", cp932, utf8, true);
}
bool Utf8ToCp932(std::string_view utf8, std::string* cp932) {
  return Convert("CP932", "UTF-8", utf8, cp932, false);
}

std::string ToUtf8(std::string_view cp932) {
  std::string out;
  Cp932ToUtf8(cp932, &out);
  return out;
}

std::string ToCp932(std::string_view utf8) {
  std::string out;
  Utf8ToCp932(utf8, &out);
  return out;
}

}  // namespace platform
