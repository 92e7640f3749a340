// tokenizer.cpp: Tokenizer, plain tokens between delimiter bytes.
#include "base/tokenizer.h"

#include <cstring>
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
    return kStreamOutOfMemory;
  }
  return kStreamOk;
}

void Tokenizer::SetDefaultDelimiters() { SetDelimiters(kDefaultDelimiters); }

bool Tokenizer::IsDelimiter(uint8_t c) const {
  return std::memchr(delimiters_.data(), c, delimiters_.size()) != nullptr;
}

void Tokenizer::Advance() {
  if (data_[pos_] == '\n') ++line_;
  ++pos_;
}

void Tokenizer::CopyCharacter(char* buffer, int* n, int max) {
  // A lead byte pairs only with a real trail byte, so a broken character never
  // swallows a quote, a delimiter or the NUL after it.
  const bool pair = platform::IsLeadByte(data_[pos_]) && pos_ + 1 < length_ && IsTrailByte(data_[pos_ + 1]);
  const int width = pair ? 2 : 1;
  if (*n + width <= max && !truncated_) {
    for (int k = 0; k < width; ++k) buffer[(*n)++] = static_cast<char>(data_[pos_ + k]);
  } else {
    truncated_ = true;
  }
  for (int k = 0; k < width; ++k) Advance();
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
  while (!AtEnd() && !IsDelimiter(data_[pos_])) CopyCharacter(buffer, &n, max);
  buffer[n] = '\0';
}
