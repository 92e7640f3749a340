// demo_synth.h: the demo's sounds made from scratch: looping tunes from note
// lists, speaker-like babble for the voices, and a few effects. Mono 16-bit.
#pragma once

#include <cstdint>
#include <vector>

namespace demo_synth {

constexpr int kRate = 22050;

enum class Instrument { kPiano, kPad, kBass, kBell };

// One note: start and length in beats, MIDI number (60 = middle C), loudness 0..1.
struct Note {
  double beat, length;
  int midi;
  double loudness;
  Instrument instrument;
};

// The notes laid out over beats beats at bpm; a note that rings past the end
// wraps to the start, so the tune loops without a seam.
std::vector<int16_t> Tune(const std::vector<Note>& notes, double beats, double bpm);

// Babble of syllables around a speaker's pitch; the seed picks the vowels.
std::vector<int16_t> Babble(double pitch_hz, int syllables, uint32_t seed);

std::vector<int16_t> Click();
std::vector<int16_t> Chime();
// Soft noise that loops.
std::vector<int16_t> Rain(double seconds);

}  // namespace demo_synth
