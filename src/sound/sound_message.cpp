// sound_message.cpp: boxes and debug text, routed to the platform.
#include "sound/sound_message.h"

#include <cstdio>

#include "platform/encoding.h"

void ShowSoundMessage(const char* text, const char* caption) {
  std::fprintf(stderr, "[%s] %s\n", platform::ToUtf8(caption ? caption : "").c_str(),
               platform::ToUtf8(text ? text : "").c_str());
}

void SoundDebugText(const char* text) { std::fputs(platform::ToUtf8(text ? text : "").c_str(), stderr); }
