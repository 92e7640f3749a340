// face_record.h: FaceRecord, one face-animation record of the define table
// (blinking eyes, a moving mouth or a full-face animation), stored byte for
// byte in tv2_define.dat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr int kFaceNameBytes = 260;
inline constexpr int kFaceGroupBytes = 200;
inline constexpr int kFaceRecordBytes = 512;

// The values are numbered in the order the define text gives them; the odd
// placement of 5, 6, 10, 11 and 12 is the file's.
struct FaceRecord {
  char name[kFaceNameBytes];    // own name, or the full-face group's name
  char group[kFaceGroupBytes];  // mouth records: their mouth group's name
  int32_t value1;
  int32_t value2;
  int32_t value3;
  int32_t value4;
  int32_t value11;
  int32_t value12;
  int32_t value5;
  int32_t value6;
  int32_t value10;
  int32_t value7;
  int32_t value8;
  int32_t value9;
  int32_t index_in_group;  // full-face records, set when the file is loaded

  // Value n (1 to 12) of the define text; null for any other n.
  int32_t* Value(int n) {
    static constexpr int32_t FaceRecord::*kValues[] = {
        &FaceRecord::value1, &FaceRecord::value2,  &FaceRecord::value3,  &FaceRecord::value4,
        &FaceRecord::value5, &FaceRecord::value6,  &FaceRecord::value7,  &FaceRecord::value8,
        &FaceRecord::value9, &FaceRecord::value10, &FaceRecord::value11, &FaceRecord::value12,
    };
    return (n >= 1 && n <= 12) ? &(this->*kValues[n - 1]) : nullptr;
  }
  int32_t GetValue(int n) const {
    const int32_t* v = const_cast<FaceRecord*>(this)->Value(n);
    return v ? *v : 0;
  }
};
static_assert(sizeof(FaceRecord) == kFaceRecordBytes);
static_assert(std::is_trivially_copyable_v<FaceRecord> && std::is_standard_layout_v<FaceRecord>);
static_assert(offsetof(FaceRecord, value1) == 460 && offsetof(FaceRecord, value11) == 476 &&
              offsetof(FaceRecord, value5) == 484 && offsetof(FaceRecord, value10) == 492 &&
              offsetof(FaceRecord, index_in_group) == 508);
