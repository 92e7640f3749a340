// base_tokenizer.cpp: the script and plain tokenizers with small caller buffers,
// and the number readers over every token.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/script_tokenizer.h"

namespace {

// Reads every token; each read must move forward and stay inside the buffer.
void Drain(Tokenizer* t, int size) {
  char small[6];
  char big[64];
  int steps = 0;
  for (;;) {
    const int before = t->Tell();
    char* buf = (steps & 1) ? big : small;
    const int max = (steps & 1) ? 63 : 5;
    if (t->NextTokenN(buf, max) != kStreamOk) break;
    if (std::strlen(buf) > static_cast<size_t>(max)) std::abort();
    if (t->Tell() <= before && size > 0) std::abort();  // no progress
    ScriptTokenizer::ParseInt(buf);
    ScriptTokenizer::ParseUInt(buf);
    ScriptTokenizer::ParseHex(buf);
    ScriptTokenizer::ParseHex8(buf);
    ScriptTokenizer::ParseFloat(buf);
    if (++steps > size + 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const int n = static_cast<int>(size);
  ScriptTokenizer script;
  script.LoadFromMemory(data, n);
  Drain(&script, n);

  ScriptTokenizer numbers;
  numbers.LoadFromMemory(data, n);
  char buf[8];
  for (int i = 0; i <= n && numbers.LastError() == kStreamOk; ++i) {
    numbers.ReadInt(buf);
    numbers.ReadFloat(buf);
  }

  Tokenizer plain;
  plain.LoadFromMemory(data, n);
  Drain(&plain, n);
  return 0;
}
