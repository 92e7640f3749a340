// binary_buffer.h: BinaryBuffer, a MemoryStream of little-endian binary records
// with typed puts and gets at the position. Every access is bounds-checked: one
// that does not fit moves nothing, gets read as 0, and sets an error flag that
// stays set until ClearError, so a parser checks once at the end.
#pragma once

#include <cstdint>

#include "base/memory_stream.h"

class BinaryBuffer : public MemoryStream {
 public:
  void PutBytes(const void* source, int n);
  void PutString(const char* text);  // with its NUL
  void PutDouble(double v);
  void PutFloat(float v);
  void PutInt32(int32_t v);
  void PutUInt32(uint32_t v) { PutInt32(static_cast<int32_t>(v)); }
  void PutInt16(int16_t v);
  void PutUInt16(uint16_t v) { PutInt16(static_cast<int16_t>(v)); }
  void PutInt8(int8_t v);
  void PutUInt8(uint8_t v) { PutInt8(static_cast<int8_t>(v)); }

  int8_t GetInt8();
  uint8_t GetUInt8() { return static_cast<uint8_t>(GetInt8()); }
  int16_t GetInt16();
  uint16_t GetUInt16() { return static_cast<uint16_t>(GetInt16()); }
  int32_t GetInt32();
  uint32_t GetUInt32() { return static_cast<uint32_t>(GetInt32()); }
  float GetFloat();
  double GetDouble();
  // Copies up to a NUL, at most max bytes, stopping at the end of the data;
  // terminates buffer (max + 1 bytes) and moves past the bytes copied and the NUL.
  // A missing NUL at the end of the data sets the error flag.
  void GetString(char* buffer, int max);
  void GetBytes(void* destination, int n);

  bool Failed() const { return failed_; }
  void ClearError() { failed_ = false; }

 private:
  template <typename T>
  void PutValue(T v);
  template <typename T>
  T GetValue();
  bool Room(int n);  // n bytes fit from the position; else sets the flag
  bool failed_ = false;
};
