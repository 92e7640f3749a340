// string.cpp: String. Every cut and search walks characters from the start,
// since a trail byte can look like a lead byte or like an ASCII '\'.
#include "base/string.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/encoding.h"

namespace {

// Keeps double-byte text in a malloc'ed, NUL-terminated buffer that the object owns. Assigning and
// appending end in AssignBytes and AppendBytes, which grow the buffer through Reserve; that rounds
// the size up and lets Reallocate move the text. Cutting works in place: Mid is made of Truncate
// and KeepRight, which ask IsSplitAt whether a cut falls inside a character. The two settings here
// are shared by all strings and affect later allocations, not existing buffers.
int g_default_capacity = 16;
int g_growth_step = 16;

// The cap leaves room to add the terminator to a length without overflowing an int.
int TextLength(const char* text) {
  const size_t n = std::strlen(text);
  return n > static_cast<size_t>(INT_MAX - 64) ? INT_MAX - 64 : static_cast<int>(n);
}

}  // namespace

String::String() { Reallocate(g_default_capacity); }

String::String(int capacity) {
  if (capacity != 0)
    Reallocate(capacity);
  else
    Reserve(0);
}

// Null text allocates nothing, and without a buffer the assigning and appending methods return
// without effect.
String::String(const char* text, int minimum) {
  if (text) CopyFrom(text, TextLength(text), minimum);
}

String::String(const String& other, int minimum) {
  if (other.buffer_) CopyFrom(other.buffer_, other.length_, minimum);
}

String& String::operator=(const String& other) {
  AssignString(other);
  return *this;
}

String::~String() { std::free(buffer_); }

// A minimum of 0 takes the rounded size from Reserve; otherwise the buffer gets exactly the larger
// of minimum and length, plus the NUL.
void String::CopyFrom(const char* text, int length, int minimum) {
  const bool ok =
      minimum == 0 ? Reserve(length + 1) : Reallocate((minimum > length ? minimum : length) + 1);
  if (!ok || !buffer_) return;
  std::memcpy(buffer_, text, static_cast<size_t>(length));
  buffer_[length] = '\0';
  length_ = length;
}

int String::At(int pos) const {
  if (!buffer_ || pos < 0 || pos >= length_) return 0;
  return static_cast<unsigned char>(buffer_[pos]);
}

// Returns 1 when pos is the second byte of a pair. A lead byte at the very end has no partner and
// counts as a single character.
int String::IsSplitAt(int pos) const {
  if (!buffer_ || pos <= 0 || pos >= length_) return 0;
  int i = 0;
  while (i < pos) {
    if (platform::IsLeadByte(buffer_[i]) && i + 1 < length_) {
      if (i + 1 == pos) return 1;
      i += 2;
    } else {
      ++i;
    }
  }
  return 0;
}

int String::FindChar(int byte, int pos) const {
  if (!buffer_ || pos < 0 || pos >= capacity_) return -1;
  // The walk starts at 0 even for a later pos, because only from the start is it known which bytes
  // are trail bytes; those are stepped over and cannot match.
  for (int i = 0; i < length_;) {
    if (i >= pos && static_cast<unsigned char>(buffer_[i]) == static_cast<unsigned char>(byte))
      return i;
    i += (platform::IsLeadByte(buffer_[i]) && i + 1 < length_) ? 2 : 1;
  }
  return -1;
}

int String::Find(const char* text, int pos) const {
  if (!buffer_ || !text || !text[0] || pos < 0 || pos >= length_ || pos >= capacity_) return -1;
  const int n = TextLength(text);
  // Matches are tried at character starts only, and the bound keeps memcmp within the text.
  for (int i = 0; i + n <= length_;) {
    if (i >= pos && std::memcmp(buffer_ + i, text, static_cast<size_t>(n)) == 0) return i;
    i += (platform::IsLeadByte(buffer_[i]) && i + 1 < length_) ? 2 : 1;
  }
  return -1;
}

int String::FindString(const String& other, int pos) const { return Find(other.buffer_, pos); }

int String::CompareNoCase(const char* text) const {
  return platform::CompareNoCase(CStr(), text ? text : "");
}

int String::CompareNoCaseString(const String& other) const { return CompareNoCase(other.CStr()); }

void String::AssignBytes(const char* text, int length) {
  if (!buffer_) return;
  if (text == buffer_) return;  // assigning itself
  // The text may live inside our own buffer; keep its offset across a reallocation.
  const bool inside = text > buffer_ && text < buffer_ + capacity_;
  const ptrdiff_t offset = inside ? text - buffer_ : 0;
  // Equal is too small as well, since the NUL needs a byte. If growing fails, the old text stays.
  if (capacity_ <= length && !Reserve(length + 1)) return;
  if (inside) text = buffer_ + offset;
  std::memmove(buffer_, text, static_cast<size_t>(length));
  buffer_[length] = '\0';
  length_ = length;
}

void String::AppendBytes(const char* text, int length) {
  if (!buffer_) return;
  // Unlike in AssignBytes, the buffer's own start counts as inside, so a string can be appended to
  // itself.
  const bool inside = text >= buffer_ && text < buffer_ + capacity_;
  const ptrdiff_t offset = inside ? text - buffer_ : 0;
  // Summed in 64 bits so that the limit is tested before anything can overflow.
  const long long total = static_cast<long long>(length_) + length;
  if (total > INT_MAX - 64) return;
  const int new_length = static_cast<int>(total);
  if (capacity_ <= new_length && !Reserve(new_length + 1)) return;
  if (inside) text = buffer_ + offset;
  std::memmove(buffer_ + length_, text, static_cast<size_t>(length));
  length_ = new_length;
  // Written after the move: when "abc" is appended to itself, the first copied byte replaces the
  // old NUL, and the new one goes to index 6.
  buffer_[length_] = '\0';
}

void String::Assign(const char* text) {
  if (text) AssignBytes(text, TextLength(text));
}

void String::AssignString(const String& other) {
  if (other.buffer_) AssignBytes(other.buffer_, other.length_);
}

void String::Append(const char* text) {
  if (text) AppendBytes(text, TextLength(text));
}

void String::AppendString(const String& other) {
  if (other.buffer_) AppendBytes(other.buffer_, other.length_);
}

void String::Fill(int byte) {
  if (!buffer_ || capacity_ <= 0) return;
  std::memset(buffer_, byte, static_cast<size_t>(capacity_ - 1));
  buffer_[capacity_ - 1] = '\0';
}

void String::Truncate(int pos) {
  if (!buffer_ || pos < 0 || pos >= length_) return;
  // Stepping back drops the whole character: with a pair at bytes 2 and 3, Truncate(3) keeps 2
  // bytes.
  if (IsSplitAt(pos)) --pos;
  buffer_[pos] = '\0';
  length_ = pos;
}

void String::KeepRight(int n) {
  if (!buffer_ || n < 0 || n >= length_) return;
  int start = length_ - n;
  // Stepping forward drops the half character, so the result can be one byte shorter than n. The
  // move below takes the NUL along.
  if (IsSplitAt(start)) ++start;
  const int kept = length_ - start;
  std::memmove(buffer_, buffer_ + start, static_cast<size_t>(kept) + 1);
  length_ = kept;
}

void String::Mid(int start, int count) {
  if (!buffer_ || count <= 0) return;
  if (start < 0) {
    // The part before the text is taken off the count: start -2 with count 5 becomes start 0 with
    // count 3.
    count += start;
    start = 0;
    if (count <= 0) return;
  }
  if (static_cast<long long>(start) + count >= length_) {
    KeepRight(length_ - start);
  } else {
    // Cutting the end first makes the wanted part the tail: for "abcdef", start 1 and count 3 give
    // "abcd", then "bcd".
    Truncate(start + count);
    KeepRight(count);
  }
}

// Gives the default capacity plus whole growth steps, chosen to exceed n. With both settings at
// 16, n = 0 gives 16, n = 6 gives 32 and n = 32 gives 48.
bool String::Reserve(int n) {
  const int d = g_default_capacity, g = g_growth_step;
  const long long size = d + static_cast<long long>(g) * ((static_cast<long long>(n) - d) / g + 1);
  if (size <= 0 || size > INT_MAX) return false;
  return Reallocate(static_cast<int>(size));
}

bool String::Reallocate(int n) {
  // A request too small for the present text is raised, so reallocating does not cut it.
  if (buffer_ && n <= length_) n = length_ + 1;
  if (n == capacity_ && buffer_) return true;
  if (n <= 0) return false;
  char* fresh = static_cast<char*>(std::malloc(static_cast<size_t>(n)));
  if (!fresh) return false;  // the old text stays
  if (buffer_) {
    std::memcpy(fresh, buffer_, static_cast<size_t>(length_) + 1);
    std::free(buffer_);
  } else {
    fresh[0] = '\0';
    length_ = 0;
  }
  buffer_ = fresh;
  capacity_ = n;
  return true;
}

void String::SetDefaultCapacity(int n) {
  if (n > 0) g_default_capacity = n;
}

// Zero must be kept out because Reserve divides by the step.
void String::SetGrowthStep(int n) {
  if (n > 0) g_growth_step = n;
}

int String::DefaultCapacity() { return g_default_capacity; }
int String::GrowthStep() { return g_growth_step; }
