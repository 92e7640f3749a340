// stream_scrambler.cpp: StreamScrambler, whole streams in and out.
#include "base/stream_scrambler.h"

StreamError StreamScrambler::EncodeStream(const MemoryStream* source, MemoryStream* destination) {
  if (!source || !destination) return kStreamNullArgument;
  const int n = source->Length();
  destination->Alloc(EncodedSize(n));
  if (!destination->Data()) return kStreamOutOfMemory;
  static const uint8_t kNothing = 0;  // an empty source has no buffer
  int size = 0;
  const StreamError e = Encode(n > 0 ? source->Data() : &kNothing, n, destination->Data(),
                               destination->Length(), &size);
  if (e != kStreamOk) {
    destination->Free();
    return e;
  }
  // Position at the end, so SaveToFile (path, 0) stores the whole block.
  destination->Seek(static_cast<uint32_t>(size));
  return kStreamOk;
}

StreamError StreamScrambler::DecodeStream(const MemoryStream* source, MemoryStream* destination) {
  if (!source || !destination) return kStreamNullArgument;
  const int n = source->Length();
  const int size = DecodedSize(n);
  if (size < 0 || !source->Data()) {
    destination->Free();
    return kStreamBadMagic;
  }
  destination->Alloc(size);
  if (size > 0 && !destination->Data()) return kStreamOutOfMemory;
  uint8_t nothing = 0;  // a decoded size of 0 has no buffer
  int out = 0;
  const StreamError e =
      Decode(source->Data(), n, size > 0 ? destination->Data() : &nothing, size, &out);
  if (e != kStreamOk) {
    destination->Free();
    return e;
  }
  if (size > 0) destination->Seek(static_cast<uint32_t>(size));
  return kStreamOk;
}
