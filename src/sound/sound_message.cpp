// sound_message.cpp: boxes and debug text, routed to the platform.
#include "sound/sound_message.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/message_box.h"

void ShowSoundMessage(const char* text, const char* caption) {
  platform::MessageBox(0, text ? text : "", caption ? caption : "", platform::kMbOk);
}

void SoundDebugText(const char* text) {
  std::fputs(platform::ToUtf8(text ? text : "").c_str(), stderr);
}
