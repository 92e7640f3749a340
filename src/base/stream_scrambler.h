// stream_scrambler.h: StreamScrambler, the scrambler over whole MemoryStreams, as
// the persistent files use it.
#pragma once

#include "base/memory_stream.h"
#include "base/scrambler.h"

class StreamScrambler : public Scrambler {
 public:
  // The destination is sized to the result and its position left at its end, so
  // SaveToFile (path, 0) stores it all. 3 for a null stream.
  StreamError EncodeStream(const MemoryStream* source, MemoryStream* destination);
  // Returns what decoding reported (10 bad magic or too short, 11); on failure the
  // destination holds no data.
  StreamError DecodeStream(const MemoryStream* source, MemoryStream* destination);
};
