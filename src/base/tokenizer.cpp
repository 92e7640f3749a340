// tokenizer.cpp: Tokenizer, plain tokens between delimiter bytes.
#include "base/tokenizer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/encoding.h"

namespace {
constexpr char kDefaultDelimiters[] = "\r\n\t ,";
constexpr bool IsTrailByte(uint8_t c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
}  // namespace

Tokenizer::Tokenizer() { SetDefaultDelimiters(); }

Tokenizer::~Tokenizer() = default;

StreamError Tokenizer::Load(const char* path) {
  line_ = 0;
  pos_ = 0;
  return LoadFromFile(path, 0);
}

StreamError Tokenizer::LoadFromMemory(const void* text, int n) {
  line_ = 0;
  if (!text && n > 0) return kStreamNullArgument;
  Free();
  Alloc(n);
  if (n > 0 && !data_) return kStreamOutOfMemory;
  if (n > 0) std::memcpy(data_, text, static_cast<size_t>(n));
  pos_ = 0;
  return kStreamOk;
}

StreamError Tokenizer::SetDelimiters(const char* text) {
  if (!text) return kStreamNullArgument;
  try {
    delimiters_.assign(text, std::strlen(text) + 1);
  } catch (const std::bad_alloc&) {
    delimiters_.clear();
    std::fill(std::begin(class_), std::end(class_), uint8_t{0});
    return kStreamOutOfMemory;
  }
  // One table lookup per byte instead of a search of the set.
  delimiters_below_trail_ = true;
  for (int c = 0; c < 256; ++c) {
    const uint8_t b = static_cast<uint8_t>(c);
    uint8_t bits = delimiters_.find(static_cast<char>(b)) != std::string::npos ? kDelimiterByte : 0;
    if (platform::IsLeadByte(static_cast<char>(b))) bits |= kLeadByte;
    if (b == '\n') bits |= kLineFeedByte;
    if (b == '"') bits |= kQuoteByte;
    if (b == '/') bits |= kSlashByte;
    if (b == 0) bits |= kNulByte;
    class_[b] = bits;
    if ((bits & kDelimiterByte) && IsTrailByte(b)) delimiters_below_trail_ = false;
  }
  return kStreamOk;
}

void Tokenizer::SetDefaultDelimiters() { SetDelimiters(kDefaultDelimiters); }

void Tokenizer::Advance() {
  if (data_[pos_] == '\n') ++line_;
  ++pos_;
}

void Tokenizer::CopyCharacter(char* buffer, int* n, int max) {
  // A lead byte pairs only with a real trail byte, so a broken character never
  // swallows a quote, a delimiter or the NUL after it.
  const bool pair =
      platform::IsLeadByte(data_[pos_]) && pos_ + 1 < length_ && IsTrailByte(data_[pos_ + 1]);
  const int width = pair ? 2 : 1;
  if (*n + width <= max && !truncated_) {
    for (int k = 0; k < width; ++k) buffer[(*n)++] = static_cast<char>(data_[pos_ + k]);
  } else {
    truncated_ = true;
  }
  for (int k = 0; k < width; ++k) Advance();
}

void Tokenizer::CopyRun(char* buffer, int* n, int max, uint8_t stop) {
  const int start = pos_;
  int end = pos_;
  // The stop classes other than delimiters are ASCII below any trail byte.
  if (delimiters_below_trail_) {
    while (end < length_ && !(class_[data_[end]] & stop)) ++end;
  } else {
    while (end < length_) {
      const uint8_t bits = class_[data_[end]];
      if (bits & stop) break;
      end += (bits & kLeadByte) && end + 1 < length_ && IsTrailByte(data_[end + 1]) ? 2 : 1;
    }
  }
  // No line feed starts a character of the run, and none is a trail byte.
  if (!truncated_ && *n + (end - start) <= max) {
    std::memcpy(buffer + *n, data_ + start, static_cast<size_t>(end - start));
    *n += end - start;
    pos_ = end;
    return;
  }
  while (pos_ < end) CopyCharacter(buffer, n, max);
}

StreamError Tokenizer::NextTokenN(char* buffer, int max) {
  if (!buffer) return kStreamNullArgument;
  if (!data_ || delimiters_.empty()) return kStreamEmpty;
  if (AtEndOrNul()) return kStreamPastEnd;
  SkipDelimiters();
  if (AtEndOrNul()) return kStreamPastEnd;
  truncated_ = false;
  ReadTokenN(buffer, max < 0 ? 0 : max);
  return kStreamOk;
}

void Tokenizer::SkipDelimiters() {
  while (!AtEnd() && IsDelimiter(data_[pos_])) Advance();
}

void Tokenizer::ReadTokenN(char* buffer, int max) {
  int n = 0;
  while (!AtEnd() && !IsDelimiter(data_[pos_])) {
    if (class_[data_[pos_]] & kLineFeedByte)
      CopyCharacter(buffer, &n, max);  // a line feed outside the set, counted as it is passed
    else
      CopyRun(buffer, &n, max, kDelimiterByte | kLineFeedByte);
  }
  buffer[n] = '\0';
  token_length_ = n;
}
