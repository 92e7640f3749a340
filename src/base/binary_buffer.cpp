// binary_buffer.cpp: BinaryBuffer, checked little-endian puts and gets.
#include "base/binary_buffer.h"

#include <cstring>

// Reads and writes values at a moving position in a byte buffer, lowest byte first. Room checks
// each fixed-size access before any byte moves, so a refused one leaves the position where it was.
// Refusals set failed_, which nothing here clears, so a caller can run a whole series of calls and
// test once at the end.
bool BinaryBuffer::Room(int n) {
  // Comparing n with the space left avoids the overflow that pos_ + n could cause.
  if (!data_ || n < 0 || n > length_ - pos_) {
    failed_ = true;
    return false;
  }
  return true;
}

void BinaryBuffer::PutBytes(const void* source, int n) {
  if (n == 0) return;
  if (!source || !Room(n)) {
    failed_ = true;
    return;
  }
  std::memcpy(data_ + pos_, source, static_cast<size_t>(n));
  pos_ += n;
}

void BinaryBuffer::PutString(const char* text) {
  if (!text) {
    failed_ = true;
    return;
  }
  // The terminator is stored too: "abc" takes 4 bytes.
  const size_t n = std::strlen(text) + 1;
  // Compared as size_t before the cast, so a huge length can't turn into a small or negative int.
  if (n > static_cast<size_t>(length_)) {
    failed_ = true;
    return;
  }
  PutBytes(text, static_cast<int>(n));
}

namespace {

template <typename T>
void StoreLittle(uint8_t* p, T v) {
  // Working on the bit pattern lets floats and doubles share the integer path; the int16_t 0x1234
  // is stored as 34 12.
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  for (size_t i = 0; i < sizeof v; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <typename T>
T LoadLittle(const uint8_t* p) {
  uint64_t bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  T v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

template <typename T>
void BinaryBuffer::PutValue(T v) {
  if (!Room(sizeof(T))) return;
  StoreLittle(data_ + pos_, v);
  pos_ += static_cast<int>(sizeof(T));
}

template <typename T>
T BinaryBuffer::GetValue() {
  // A failed read yields zero, which only failed_ tells apart from a stored zero.
  if (!Room(sizeof(T))) return T{};
  const T v = LoadLittle<T>(data_ + pos_);
  pos_ += static_cast<int>(sizeof(T));
  return v;
}

void BinaryBuffer::PutDouble(double v) { PutValue(v); }
void BinaryBuffer::PutFloat(float v) { PutValue(v); }
void BinaryBuffer::PutInt32(int32_t v) { PutValue(v); }
void BinaryBuffer::PutInt16(int16_t v) { PutValue(v); }
void BinaryBuffer::PutInt8(int8_t v) { PutValue(v); }
int8_t BinaryBuffer::GetInt8() { return GetValue<int8_t>(); }
int16_t BinaryBuffer::GetInt16() { return GetValue<int16_t>(); }
int32_t BinaryBuffer::GetInt32() { return GetValue<int32_t>(); }
float BinaryBuffer::GetFloat() { return GetValue<float>(); }
double BinaryBuffer::GetDouble() { return GetValue<double>(); }

void BinaryBuffer::GetString(char* buffer, int max) {
  if (!buffer) {
    failed_ = true;
    return;
  }
  int n = 0;
  if (data_) {
    // Up to max characters are copied and the terminator comes after them, so buffer needs max + 1
    // bytes.
    while (n < max && pos_ + n < length_ && data_[pos_ + n] != 0) {
      buffer[n] = static_cast<char>(data_[pos_ + n]);
      ++n;
    }
  }
  buffer[n < 0 ? 0 : n] = '\0';
  if (!data_ || pos_ + n >= length_) {
    // The terminator the format promises is missing: the data ended first.
    failed_ = true;
    // Moving to the end makes later reads of values fail as well, instead of reinterpreting the
    // tail of the cut text.
    pos_ = data_ ? length_ : 0;
    return;
  }
  pos_ += n + 1;
}

void BinaryBuffer::GetBytes(void* destination, int n) {
  if (n == 0) return;
  if (!destination || !Room(n)) return;
  std::memcpy(destination, data_ + pos_, static_cast<size_t>(n));
  pos_ += n;
}
