// graphics_error.h: the StreamError codes of the renderer, the surfaces and
// the picture codecs; the stream classes own 0 to 18.
#pragma once

#include "base/stream_error.h"

constexpr StreamError kStreamNoPrimary = 19;  // creating the primary surface failed
constexpr StreamError kStreamNoRenderer =
    20;  // bad descriptor; surface not registered; no window context
constexpr StreamError kStreamWindowDc = 21;  // the window's context was not available for a DIB
constexpr StreamError kStreamNoDc = 23;      // no device context to make, present or draw from
constexpr StreamError kStreamDibSection =
    24;  // making a DIB section failed; plain 32-bit UnsupportedOp
constexpr StreamError kStreamNotOwned =
    25;  // not registered here; encoding a surface without pixels
constexpr StreamError kStreamNoPixels = 26;     // Lock found no pixels
constexpr StreamError kStreamCodecFormat = 27;  // a codec cannot handle the surface format
constexpr StreamError kStreamEmptyFrame = 28;   // FrameRect of an empty rectangle
constexpr StreamError kStreamEmptyBlit = 29;    // clipped blit negative in both directions
constexpr StreamError kStreamNotBmp = 30;       // no "BM" signature
constexpr StreamError kStreamBmpFormat = 31;    // bit depth or target format not converted
constexpr StreamError kStreamPng = 32;  // libpng could not start, or the PNG data is damaged

// The graphics meanings of three stream codes.
constexpr StreamError kStreamListFull = 1;        // the surface list has no free entry
constexpr StreamError kStreamOutOfRange = 2;      // a size or argument out of range
constexpr StreamError kStreamBadPixelFormat = 4;  // a PIXEL_FORMAT outside 1..6
constexpr StreamError kStreamUnsupported = 15;    // UnsupportedOp of the 16-bit and drawable kinds
