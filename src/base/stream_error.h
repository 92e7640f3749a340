// stream_error.h: the integer result codes of the stream, pack, tokenizer and
// scrambler classes. 0 is success; the graphics layer continues from 19.
#pragma once

using StreamError = int;

constexpr StreamError kStreamOk = 0;
constexpr StreamError kStreamSeekFailed = 1;  // also: buffer too small for a member read by name
constexpr StreamError kStreamZeroLength = 2;
constexpr StreamError kStreamNullArgument = 3;
constexpr StreamError kStreamOutOfMemory = 4;
constexpr StreamError kStreamEmpty = 5;           // nothing there: empty directory or text
constexpr StreamError kStreamKeyBufferSmall = 6;  // buffer too small for a member read by key
constexpr StreamError kStreamNotApplicable = 7;
constexpr StreamError kStreamBadRecordSize = 8;
constexpr StreamError kStreamNoDirectory = 9;
constexpr StreamError kStreamBadMagic = 10;
constexpr StreamError kStreamOutputTooSmall = 11;
constexpr StreamError kStreamNotOpen = 12;
constexpr StreamError kStreamOpenFailed = 13;  // also: not found
constexpr StreamError kStreamIoFailed =
    14;  // read or write failed, or moved fewer bytes than needed
constexpr StreamError kStreamNoData = 15;
constexpr StreamError kStreamPastEnd = 16;  // past the end, or no room
constexpr StreamError kStreamWrongState = 17;
constexpr StreamError kStreamFinished = 18;
