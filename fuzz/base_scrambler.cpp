// base_scrambler.cpp: the decoder over arbitrary blocks, and encode-decode round
// trips of the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/stream_scrambler.h"

// Decodes the raw input, then encodes and decodes it again, aborting on a wrong length or byte.
// Encoding adds 20 bytes, so 100 bytes must become 120 and return to 100. The first decode must
// leave its input unchanged, because the encoder reads it next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const int n = static_cast<int>(size);
  MemoryStream in, out;
  in.Alloc(n);
  if (n > 0) std::memcpy(in.Data(), data, size);
  StreamScrambler sc;
  const StreamError e = sc.DecodeStream(&in, &out);
  if (e == kStreamOk && out.Length() != n - 20) std::abort();
  if (e != kStreamOk && out.Data()) std::abort();

  MemoryStream encoded, back;
  if (sc.EncodeStream(&in, &encoded) != kStreamOk || encoded.Length() != n + 20) std::abort();
  if (sc.DecodeStream(&encoded, &back) != kStreamOk || back.Length() != n) std::abort();
  if (n > 0 && std::memcmp(back.Data(), data, size) != 0) std::abort();
  return 0;
}
