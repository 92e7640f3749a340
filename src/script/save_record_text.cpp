// save_record_text.cpp: NUL-termination of fixed text fields.
#include "script/save_record_text.h"

#include "platform/encoding.h"

// Walks the field by whole characters, one or two bytes, so a trail byte is not taken for a lead
// byte.
void TerminateTextField(char* field, size_t size) {
  if (field == nullptr || size == 0) return;
  const size_t last = size - 1;
  size_t i = 0;
  while (i < last) {
    if (field[i] == '\0') return;
    if (platform::IsLeadByte(field[i])) {
      // Size 4: a lead byte at 2 would lose its trail to the NUL at 3.
      if (i + 1 >= last || field[i + 1] == '\0') {
        field[i] = '\0';
        return;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  field[last] = '\0';
}
