// save_record_text.h: NUL-termination of fixed text fields read from files,
// cut so that no double-byte character loses its trail byte.
#pragma once

#include <cstddef>

// Ends the field at its first NUL or, failing that, at its last byte; a lead
// byte whose trail would be the NUL (or lie outside the field) is cut too, so
// a walker that steps over character pairs never passes the terminator.
void TerminateTextField(char* field, size_t size);

template <size_t N>
void TerminateTextField(char (&field)[N]) {
  TerminateTextField(field, N);
}

template <size_t M, size_t N>
void TerminateTextField(char (&fields)[M][N]) {
  for (auto& f : fields) TerminateTextField(f, N);
}
