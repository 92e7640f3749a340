// sound_message.h: the sound system's message boxes and its one debug text.
#pragma once

// A modal box with CP932 text and caption.
void ShowSoundMessage(const char* text, const char* caption);
// A diagnostic line for the developer (stderr), CP932.
void SoundDebugText(const char* text);
